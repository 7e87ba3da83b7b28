// The web page in a real browser: headless Chromium (WebGL2 on its software renderer) driven over
// the DevTools protocol, with no library but node's own.
//   node tests/web/page_test.mjs PAGE_FOLDER CHROMIUM
// Checks that the page starts on the splash and opens the menu, without console errors; that
// ?scene=NAME opens that scene and an unknown name the first one with one error line; at device
// scales 1 and 2, that the canvas fills the window in device pixels and that two fingers at once
// dent the jelly slime under each; that the back navigation stays on the page and reaches the
// game, that the first touch starts the sound, that the page stops drawing while nothing moves and
// draws again at a touch; that a design made on the page (the designer's steps by touch, its name
// typed) is saved, and is in the collection after a reload and after the browser was killed and
// started again on the same profile; and that every scene of the build opens, runs and draws
// without console errors. Exits 0 when all pass. Each line says how far into the run it came.
// Scenes run on a fixed step of game time per frame (?step=), so that a slow or loaded machine
// sees the same motion: the slime's springs are integrated per frame, and the long frames of a
// loaded software renderer (capped at 1/3 s of game time) would throw them far off rest.
// SQUISH_WEB_SHOTS=FOLDER keeps the screenshots it compares there, to look at.
import { Frames, Launch, Open, Serve, Shot, WaitFor, kHeight, kWidth } from './browser.mjs';

const [pageFolder, chromium] = process.argv.slice(2);

// Pixels whose colour moved by more than a small step (software rendering dithers a little),
// in the whole picture or in `box` ({x, y, w, h}, CSS pixels from the top left).
function ChangedPixels(a, b, box = { x: 0, y: 0, w: a.width, h: a.height }) {
  let n = 0;
  for (let y = Math.max(0, box.y); y < Math.min(a.height, box.y + box.h); ++y) for (let x = Math.max(0, box.x); x < Math.min(a.width, box.x + box.w); ++x) {
    const i = (y * a.width + x) * 4;
    const d = Math.abs(a.rgba[i] - b.rgba[i]) + Math.abs(a.rgba[i + 1] - b.rgba[i + 1]) + Math.abs(a.rgba[i + 2] - b.rgba[i + 2]);
    if (d > 24) ++n;
  }
  return n;
}

// The jelly slime is pink: red well above green.
function PinkPixels(image) {
  let n = 0;
  for (let i = 0; i < image.rgba.length; i += 4) if (image.rgba[i] > 180 && image.rgba[i] - image.rgba[i + 1] > 60) ++n;
  return n;
}

// The share of pixels whose colour is not the picture's commonest one: 0 for one flat colour.
function DrawnShare(image) {
  const counts = new Map();
  for (let i = 0; i < image.rgba.length; i += 4) {
    const key = (image.rgba[i] >> 3) << 10 | (image.rgba[i + 1] >> 3) << 5 | image.rgba[i + 2] >> 3;
    counts.set(key, (counts.get(key) ?? 0) + 1);
  }
  return 1 - Math.max(...counts.values()) / (image.width * image.height);
}

const ReadBack = async (page, name) => (await page('Runtime.evaluate', { returnByValue: true, expression:
  `(() => { try { return FS.readFile('/squish/${name}', { encoding: 'utf8' }); } catch (e) { return null; } })()` })).result.value;

// ---- the checks
const results = [];
const startedAt = Date.now();
function Check(name, ok, detail) {
  results.push(ok);
  const at = ((Date.now() - startedAt) / 1000).toFixed(0).padStart(4);
  console.log(`${at} s ${ok ? 'ok  ' : 'FAIL'} ${name}: ${detail}`);
}

// Waits until the page has drawn nothing for `still` frames in a row (the picture rests, the
// page only skips), at most `limit` frames; gives how many frames that took, or null.
const Rest = async (page, still = 10, limit = 600) => (await page('Runtime.evaluate', { awaitPromise: true, returnByValue: true, expression:
  `new Promise(done => { let last = Module.squishFramesDrawn, run = 0, n = 0;
     const tick = () => { ++n; if (Module.squishFramesDrawn == last) ++run; else { run = 0; last = Module.squishFramesDrawn; }
       if (run >= ${still}) done(n); else if (n >= ${limit}) done(null); else requestAnimationFrame(tick); };
     requestAnimationFrame(tick); })` })).result.value;
const Counts = async page => (await page('Runtime.evaluate', { returnByValue: true, expression:
  '({ drawn: Module.squishFramesDrawn, skipped: Module.squishFramesSkipped, frames: Module.squishFrames })' })).result.value;
// Every active text of the scene (the page's answer after the next frame).
const Texts = async page => {
  await page('Runtime.evaluate', { expression: 'Module.squishTexts = undefined; Module.squishReadTexts = true' });
  return WaitFor(page, 'Array.isArray(Module.squishTexts) && Module.squishTexts');
};
// The scene's texts once one of them is `text`, or as they are after `frames` frames (the
// collection fills its rows over its first frames).
const TextsWith = async (page, text, frames = 120) => {
  for (let waited = 0; ; waited += 10) {
    const texts = await Texts(page);
    if (texts.includes(text) || waited >= frames) return texts;
    await Frames(page, 10);
  }
};
const kDesignName = 'Zoë 2';

const server = await Serve(pageFolder);
const url = `http://127.0.0.1:${server.address().port}/squish.html`;
const kStep = 1000 / 60;  // ms of game time per frame
const SceneUrl = name => `${url}?scene=${encodeURIComponent(name)}&step=${kStep}`;
const PageValue = async (page, expression) => (await page('Runtime.evaluate', { returnByValue: true, expression })).result.value;
const browser = await Launch(chromium);
const { page } = browser;
try {
  const problems = [];
  browser.listeners.push(msg => {
    if (msg.method === 'Runtime.exceptionThrown') problems.push(msg.params.exceptionDetails.exception?.description ?? msg.params.exceptionDetails.text);
    if (msg.method === 'Runtime.consoleAPICalled' && msg.params.type === 'error')
      problems.push(msg.params.args.map(a => a.value ?? a.description).join(' '));
  });
  await page('Runtime.enable');
  await page('Page.enable');
  await page('Emulation.setDeviceMetricsOverride', { width: kWidth, height: kHeight, deviceScaleFactor: 1, mobile: false });

  // No scene in the address: the splash, which opens the menu after 2 s of game time (120 frames
  // at the fixed step).
  await Open(page, `${url}?step=${kStep}`);
  const firstScene = await PageValue(page, 'Module.squishScene');
  const menuAt = await WaitFor(page, 'Module.squishScene == "Scene1" && Module.squishFrames', 60).catch(() => null);
  Check('the page starts on the splash, then opens the menu', firstScene === 'Startup' && menuAt !== null,
        `first "${firstScene}", the menu ${menuAt === null ? 'not within 30 s' : `by frame ${menuAt}`}`);
  await Frames(page, 10);
  const menu = await Shot(page, 'menu');
  Check('the menu is drawn', DrawnShare(menu) > 0.05, `${(100 * DrawnShare(menu)).toFixed(1)}% of the pixels differ from the commonest colour`);
  Check('the page starts without console errors', problems.length === 0, problems.length ? problems.join(' | ') : 'none');

  // A name the build does not have: one error line naming it, and the first scene.
  problems.length = 0;
  await Open(page, `${url}?scene=${encodeURIComponent('No Such Scene')}`);
  const fallback = await PageValue(page, 'Module.squishScene');
  Check('an unknown scene in the address is one console error, and the first scene opens',
        problems.length === 1 && problems[0].includes("'No Such Scene'") && fallback === 'Startup',
        `opened "${fallback}"; errors: ${problems.join(' | ') || 'none'}`);
  problems.length = 0;

  // At one device pixel per CSS pixel and on a high-DPI screen, where the page's event
  // coordinates and the canvas's pixels differ.
  for (const scale of [1, 2]) {
    const at = `device scale ${scale}`;
    await page('Emulation.setDeviceMetricsOverride', { width: kWidth, height: kHeight, deviceScaleFactor: scale, mobile: false });
    await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await Open(page, SceneUrl('SampleScene'));
    const restedAfter = await Rest(page, 10, 240);
    const { result: canvas } = await page('Runtime.evaluate', { returnByValue: true, expression:
      '({ width: Module.canvas.width, height: Module.canvas.height })' });
    Check(`${at}: the canvas fills the window in device pixels`,
          canvas.value.width === kWidth * scale && canvas.value.height === kHeight * scale,
          `${canvas.value.width} x ${canvas.value.height}`);
    const first = await Shot(page, `x${scale}-started`);
    Check(`${at}: the jelly scene starts without console errors`, problems.length === 0, problems.length ? problems.join(' | ') : 'none');
    const pink = PinkPixels(first);
    Check(`${at}: ?scene=SampleScene shows the jelly slime`, pink > first.width * first.height * 0.1,
          `${pink} of ${first.width * first.height} pixels pink`);
    const fingers = [{ x: 330, y: 280, id: 1 }, { x: 470, y: 280, id: 2 }];

    // Battery: the resting slime is not drawn again, frame after frame, until a finger comes.
    if (scale === 1) {
      const idleFrom = await Counts(page);
      await Frames(page, 60);
      const idleTo = await Counts(page);
      Check('the resting page draws nothing', restedAfter !== null && idleTo.drawn === idleFrom.drawn && idleTo.skipped - idleFrom.skipped >= 50,
            `at rest ${restedAfter === null ? 'not within 240 frames' : `${restedAfter} frames after it opened`}; over the next ` +
            `${idleTo.frames - idleFrom.frames} frames ${idleTo.drawn - idleFrom.drawn} drawn, ${idleTo.skipped - idleFrom.skipped} skipped`);
      await page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers.slice(0, 1) });
      await Frames(page, 5);
      const touched = await Counts(page);
      await page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      Check('a touch on the resting page draws again', touched.drawn > idleTo.drawn,
            `${touched.drawn - idleTo.drawn} of the ${touched.frames - idleTo.frames} frames after the touch drawn`);
    }

    // One finger, then two at once, each pressed on the resting slime and held for some frames.
    // The second finger must dent the slime where it is, which the first alone does not. Each
    // press is on a freshly opened scene: its slime rests at once, where a pressed one wobbles
    // for seconds of frames that the software renderer draws slowly.
    const Press = async (points, name) => {
      await Open(page, SceneUrl('SampleScene'));
      if (await Rest(page, 10, 240) === null) await Frames(page, 60);
      const before = await Shot(page, `x${scale}-${name}-before`);
      await page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: points });
      await Frames(page, 20);
      const during = await Shot(page, `x${scale}-${name}`);
      await page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      return { before, during };
    };
    const one = await Press(fingers.slice(0, 1), 'one-finger');
    const two = await Press(fingers, 'two-fingers');
    // Screenshots are in device pixels, the fingers in CSS pixels.
    const Near = finger => ({ x: (finger.x - 40) * scale, y: (finger.y - 40) * scale, w: 80 * scale, h: 80 * scale });
    const [nearFirst, nearSecond] = fingers.map(Near);
    const noise = ChangedPixels(one.before, two.before, nearSecond);
    const firstByOne = ChangedPixels(one.before, one.during, nearFirst);
    const firstByTwo = ChangedPixels(two.before, two.during, nearFirst);
    const secondByOne = ChangedPixels(one.before, one.during, nearSecond);
    const secondByTwo = ChangedPixels(two.before, two.during, nearSecond);
    Check(`${at}: the first finger dents the slime under it`, firstByOne > 1000 * scale * scale, `${firstByOne} pixels changed around it`);
    Check(`${at}: with a second finger down at once, the first still dents it`, firstByTwo > firstByOne / 2,
          `${firstByTwo} pixels changed around the first finger with both down, ${firstByOne} with it alone`);
    // A press moves the whole soft body, so the first finger alone changes the picture around the
    // second too; the second finger's own dent is what both fingers show there beyond the first alone.
    const secondOwn = ChangedPixels(one.during, two.during, nearSecond);
    Check(`${at}: and the second dents it under that finger too`, secondOwn > 1000 * scale * scale && secondOwn > 4 * noise,
          `${secondOwn} pixels around the second finger differ between both fingers down and the first alone ` +
          `(${secondByTwo} changed from rest with both, ${secondByOne} with the first alone), ${noise} between the two resting frames`);
  }
  // The browser's back navigation stays on the page and reaches the game's frame loop as the
  // back key (the loop takes the presses the page counted).
  // A listener after the page's own sees the press counted before any frame ran.
  await page('Runtime.evaluate', { expression:
    `window.seenBack = []; addEventListener('popstate', () => seenBack.push(Module.squishBackPresses)); history.back()` });
  const { result: back } = await page('Runtime.evaluate', { awaitPromise: true, returnByValue: true, expression:
    `new Promise(done => { let n = 10; const tick = () => (--n > 0 ? requestAnimationFrame(tick)
       : done({ href: location.href, seen: seenBack, untaken: Module.squishBackPresses }));
       requestAnimationFrame(tick); })` });
  Check('back stays on the page and the frame loop takes it',
        back.value.href === SceneUrl('SampleScene') && back.value.seen.join() === '1' && back.value.untaken === 0,
        `at ${back.value.href}; counted when it came: [${back.value.seen}], left untaken: ${back.value.untaken}`);
  Check('no console errors while touched', problems.length === 0, problems.length ? problems.join(' | ') : 'none');

  // The touches were the player's first gesture: the audio context runs, the mixer is pulled,
  // and the presses of the slime were heard.
  const { result: sound } = await page('Runtime.evaluate', { returnByValue: true, expression:
    `({ state: Module.squishAudio ? Module.squishAudio.context.state : 'none', pulls: Module.squishAudioPulls | 0,
        loudest: Module.squishAudioLoudest || 0 })` });
  Check('the first touch starts the sound, and a press is heard',
        sound.value.state === 'running' && sound.value.pulls > 0 && sound.value.loudest > 0.01,
        `context ${sound.value.state}, ${sound.value.pulls} buffers pulled, loudest sample ${sound.value.loudest.toFixed(3)}`);

  // Typed text reaches the designer's name field: through the designer's steps by touch (a base
  // and a colour, each kneaded in, no decoration), keys typed into the field, and the typed name
  // saved with the design.
  await page('Emulation.setDeviceMetricsOverride', { width: kWidth, height: kHeight, deviceScaleFactor: 1, mobile: false });
  // Its steps wait on game time (kneading, an interstitial's close button after 3 s): a longer
  // fixed step, 50 ms, takes them in a third of the frames.
  await Open(page, `${url}?scene=CreateSlime&step=50`);
  const Locate = async name => {
    await page('Runtime.evaluate', { expression: `Module.squishLocate = ${JSON.stringify(name)}` });
    await Frames(page, 2);
    return PageValue(page, 'Module.squishLocated');
  };
  const Touch = (type, at) => page('Input.dispatchTouchEvent', { type, touchPoints: at ? [{ x: at.x, y: at.y, id: 7 }] : [] });
  // The designer shows an interstitial between some steps: its close button comes after a while.
  const CloseAds = async () => {
    for (let i = 0; i < 600 && await Locate('Blocker'); ++i) {
      const close = await Locate('Close');
      if (!close) continue;
      await Touch('touchStart', close);
      await Frames(page, 2);
      await Touch('touchEnd');
      await Frames(page, 3);
    }
  };
  const Tap = async name => {
    await CloseAds();
    const at = await Locate(name);
    if (!at) throw new Error(`the designer shows no "${name}" to tap`);
    await Touch('touchStart', at);
    await Frames(page, 2);
    await Touch('touchEnd');
    await Frames(page, 3);
  };
  const Knead = async () => {
    await CloseAds();
    const at = await Locate('Preview Slime');
    if (!at) throw new Error('the designer shows no slime to knead');
    await Touch('touchStart', at);
    // One move a frame; whether the kneading timer is still up is asked every few moves, the
    // answer coming with the frames that the moves run anyway.
    for (let i = 0; i < 400; ++i) {
      if (i % 8 === 0) {
        if (i > 0 && !(await PageValue(page, 'Module.squishLocated'))) break;
        await page('Runtime.evaluate', { expression: 'Module.squishLocate = "Timer Panel"' });
      }
      await Touch('touchMove', { x: at.x + (i % 2 ? 24 : -24), y: at.y });
      await Frames(page, 1);
    }
    await Touch('touchEnd');
    await Frames(page, 3);
  };
  const Key = async (key, code = key) => {
    const text = key.length === 1 || [...key].length === 1 ? key : undefined;
    const virtual = { Backspace: 8, Enter: 13 }[key] ?? 0;
    await page('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', key, code, text, windowsVirtualKeyCode: virtual });
    await page('Input.dispatchKeyEvent', { type: 'keyUp', key, code, windowsVirtualKeyCode: virtual });
    await Frames(page, 1);
  };
  try {
    await Tap('Base 0');
    await Knead();
    await Tap('Color FF6F6FFF');
    await Shot(page, 'designer-colour');
    await Knead();
    await Tap('Decoration 0');
    await Tap('Name Field');
    for (const key of ['Z', 'o', 'e']) await Key(key, `Key${key.toUpperCase()}`);
    await Key('Backspace');
    await Key('ë', 'BracketLeft');
    await Key(' ', 'Space');
    await Key('2', 'Digit2');
    await Shot(page, 'designer-name');
    const flushesBefore = await PageValue(page, 'Module.squishFlushes');
    await Tap('Typed Name Button');
    const saved = await ReadBack(page, 'CharacterData.txt');
    Check('keys typed into the designer\'s name field are the saved name', saved?.includes(`"${kDesignName}"`) === true,
          saved === null ? 'no design saved' : `saved: ${saved.slice(0, 160)}`);
    // The save is flushed to the browser's storage by the page itself.
    const flushed = await WaitFor(page, `!Module.squishFlushing && Module.squishFlushes > ${flushesBefore}`, 20).then(() => true, () => false);
    Check('the design\'s save reaches the browser\'s storage', flushed, flushed ? 'flushed' : 'no flush finished within 20 s');
  } catch (e) {
    Check('keys typed into the designer\'s name field are the saved name', false, e.message);
  }

  // Every scene of the build opens, runs its frames and draws something, without console errors.
  const scenes = await PageValue(page, 'Module.squishBuildScenes');
  Check('the page knows the build\'s scenes', Array.isArray(scenes) && scenes.length > 1, JSON.stringify(scenes));
  for (const name of scenes ?? []) {
    problems.length = 0;
    try {
      await Open(page, SceneUrl(name));
      await Frames(page, 20);
      const state = await PageValue(page, '({ scene: Module.squishScene, frames: Module.squishFrames })');
      const shot = await Shot(page, `scene-${name.replace(/\W+/g, '-')}`);
      const drawn = DrawnShare(shot);
      Check(`"${name}" opens, runs and draws`, state.scene === name && state.frames >= 10 && drawn > 0.05 && problems.length === 0,
            `active scene "${state.scene}", ${state.frames} frames, ${(100 * drawn).toFixed(1)}% of the pixels off the commonest colour, ` +
            `console errors: ${problems.join(' | ') || 'none'}`);
    } catch (e) {
      Check(`"${name}" opens, runs and draws`, false, e.message);
    }
  }
  problems.length = 0;

  // The design lives in the browser's storage: after a reload the collection shows it.
  await Open(page, SceneUrl('ChooseCustomSlimeScene'));
  const shown = await TextsWith(page, kDesignName);
  const file = await ReadBack(page, 'CharacterData.txt');
  Check('the design made on the page is in the collection after a reload',
        shown.includes(kDesignName) && file?.includes(`"${kDesignName}"`) === true,
        `"${kDesignName}" ${shown.includes(kDesignName) ? 'is' : 'is not'} among the collection's ${shown.length} texts; ` +
        `saved: ${file === null ? 'nothing' : file.slice(0, 120)}`);
} catch (e) {
  Check('the page test ran', false, e.message);
} finally {
  await browser.close({ kill: true, keepProfile: true });
}
// ... and after the browser was killed, in a new browser on the same profile.
const again = await Launch(chromium, browser.profile);
try {
  await again.page('Runtime.enable');
  await again.page('Page.enable');
  await again.page('Emulation.setDeviceMetricsOverride', { width: kWidth, height: kHeight, deviceScaleFactor: 1, mobile: false });
  await Open(again.page, SceneUrl('ChooseCustomSlimeScene'));
  const shown = await TextsWith(again.page, kDesignName);
  Check('the design is in the collection after the browser was killed and started again', shown.includes(kDesignName),
        `"${kDesignName}" ${shown.includes(kDesignName) ? 'is' : 'is not'} among the collection's ${shown.length} texts`);
} catch (e) {
  Check('the page test ran again after a kill', false, e.message);
} finally {
  await again.close();
  server.close();
}
const failed = results.filter(ok => !ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
