// The web page in a real browser: headless Chromium (WebGL2 on its software renderer) driven over
// the DevTools protocol, with no library but node's own (run with --experimental-websocket).
//   node --experimental-websocket tests/web/page_test.mjs PAGE_FOLDER CHROMIUM
// At device scales 1 and 2, checks that the canvas fills the window in device pixels, that the
// page starts without console errors and draws its start-up scene (the jelly slime on its
// backdrop), and that two fingers at once dent the slime under each; then that the back
// navigation stays on the page and reaches the game, that the first touch starts the sound, and
// that the data folder outlives a reload and a killed browser. Exits 0 when all pass.
// SQUISH_WEB_SHOTS=FOLDER keeps the screenshots it compares there, to look at.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const [pageFolder, chromium] = process.argv.slice(2);
const kWidth = 800, kHeight = 600;  // CSS pixels, device scale 1

// ---- the page's files, served on a free loopback port
const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.data': 'application/octet-stream' };
function Serve(folder) {
  const server = http.createServer((req, res) => {
    const file = path.join(folder, path.basename(new URL(req.url, 'http://x').pathname));
    fs.readFile(file, (err, body) => {
      if (err) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { 'Content-Type': kTypes[path.extname(file)] ?? 'application/octet-stream' });
      res.end(body);
    });
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// ---- the browser and one protocol session on a page of it
// `profile` reuses a browser profile (its storage) that an earlier Launch kept.
async function Launch(profile = fs.mkdtempSync(path.join(os.tmpdir(), 'squish-web-'))) {
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--disable-quic', '--no-first-run', '--no-default-browser-check', '--remote-debugging-port=0',
                `--user-data-dir=${profile}`, `--window-size=${kWidth},${kHeight}`, 'about:blank'];
  // Chromium refuses to start as root with its sandbox; users are not root and keep it.
  if (process.getuid?.() === 0) args.unshift('--no-sandbox');
  const browser = spawn(chromium, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  const wsUrl = await new Promise((resolve, reject) => {
    let text = '';
    const timer = setTimeout(() => reject(new Error('Chromium printed no DevTools address in 30 s')), 30000);
    browser.stderr.on('data', chunk => {
      text += chunk;
      const m = text.match(/DevTools listening on (ws:\/\/\S+)/);
      if (m) { clearTimeout(timer); resolve(m[1]); }
    });
    browser.on('exit', code => reject(new Error(`Chromium exited (${code}) before it listened:\n${text}`)));
  });
  const ws = new WebSocket(wsUrl);
  await new Promise((resolve, reject) => { ws.onopen = resolve; ws.onerror = reject; });
  let nextId = 1;
  const pending = new Map();
  const listeners = [];
  ws.onmessage = ({ data }) => {
    const msg = JSON.parse(data);
    if (msg.id && pending.has(msg.id)) {
      const { resolve, reject } = pending.get(msg.id);
      pending.delete(msg.id);
      if (msg.error) reject(new Error(`${msg.error.message} (${msg.error.code})`)); else resolve(msg.result);
    } else if (msg.method) {
      for (const listen of listeners) listen(msg);
    }
  };
  const send = (method, params = {}, sessionId) => new Promise((resolve, reject) => {
    const id = nextId++;
    pending.set(id, { resolve, reject });
    ws.send(JSON.stringify({ id, method, params, ...(sessionId ? { sessionId } : {}) }));
  });
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  const page = (method, params) => send(method, params, sessionId);
  // The profile goes once the browser and its helper processes have let go of it, unless it is
  // kept for the next Launch. `kill` ends the browser at once, as a crash or a killed app would.
  const close = async ({ kill = false, keepProfile = false } = {}) => {
    const exited = new Promise(resolve => browser.once('exit', resolve));
    if (kill) browser.kill('SIGKILL'); else send('Browser.close').catch(() => {});
    const killer = setTimeout(() => browser.kill('SIGKILL'), 5000);
    await exited;
    clearTimeout(killer);
    try { ws.close(); } catch {}
    if (keepProfile) return;
    for (let attempt = 0; ; ++attempt) {
      try {
        fs.rmSync(profile, { recursive: true, force: true });
        break;
      } catch (e) {
        if (attempt === 20) { console.log(`could not remove the browser profile ${profile}: ${e.message}`); break; }
        await new Promise(r => setTimeout(r, 250));
      }
    }
  };
  return { page, listeners, close, profile };
}

// ---- PNG screenshots to RGBA (8-bit RGB or RGBA, no interlace: what Chromium writes)
function DecodePng(buffer) {
  let pos = 8, width = 0, height = 0, colorType = 0;
  const idat = [];
  while (pos < buffer.length) {
    const length = buffer.readUInt32BE(pos);
    const type = buffer.toString('ascii', pos + 4, pos + 8);
    const body = buffer.subarray(pos + 8, pos + 8 + length);
    if (type === 'IHDR') { width = body.readUInt32BE(0); height = body.readUInt32BE(4); colorType = body[9]; }
    if (type === 'IDAT') idat.push(body);
    pos += 12 + length;
  }
  const channels = colorType === 6 ? 4 : 3;
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels;
  const out = Buffer.alloc(width * height * 4);
  const prev = Buffer.alloc(stride), cur = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    raw.copy(cur, 0, y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? cur[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      cur[i] = (cur[i] + predictor) & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) out[(y * width + x) * 4 + k] = cur[x * channels + k];
      out[(y * width + x) * 4 + 3] = channels === 4 ? cur[x * channels + 3] : 255;
    }
    cur.copy(prev);
  }
  return { width, height, rgba: out };
}

async function Shot(page, name) {
  const { data } = await page('Page.captureScreenshot', { format: 'png' });
  if (process.env.SQUISH_WEB_SHOTS) fs.writeFileSync(path.join(process.env.SQUISH_WEB_SHOTS, `${name}.png`), data, 'base64');
  return DecodePng(Buffer.from(data, 'base64'));
}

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

// Waits for `count` more frames of the page (requestAnimationFrame, which drives the game too).
const Frames = (page, count) => page('Runtime.evaluate', { awaitPromise: true, expression:
  `new Promise(done => { let n = ${count}; const tick = () => (--n > 0 ? requestAnimationFrame(tick) : done()); requestAnimationFrame(tick); })` });

// Opens the page and waits until the runtime has started main() and the frames turn.
async function Open(page, url) {
  await page('Page.navigate', { url });
  const started = Date.now();
  for (;;) {
    const { result } = await page('Runtime.evaluate', { expression: 'typeof Module !== "undefined" && Module.calledRun === true' });
    if (result.value === true) break;
    if (Date.now() - started > 30000) throw new Error('the page did not start its program in 30 s');
    await new Promise(r => setTimeout(r, 100));
  }
  await Frames(page, 10);
}

// Writes a file into the game's data folder and waits until the page's flush to the browser's
// storage has finished.
const WriteAndFlush = (page, name, text) => page('Runtime.evaluate', { awaitPromise: true, expression:
  `new Promise(done => { const before = Module.squishFlushes; FS.writeFile('/squish/${name}', '${text}');
     Module.squishFlushStorage();
     const wait = () => (Module.squishFlushes > before && !Module.squishFlushing ? done() : setTimeout(wait, 20)); wait(); })` });
const ReadBack = async (page, name) => (await page('Runtime.evaluate', { returnByValue: true, expression:
  `(() => { try { return FS.readFile('/squish/${name}', { encoding: 'utf8' }); } catch (e) { return null; } })()` })).result.value;

// ---- the checks
const results = [];
function Check(name, ok, detail) {
  results.push(ok);
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}: ${detail}`);
}

const server = await Serve(pageFolder);
const url = `http://127.0.0.1:${server.address().port}/squish.html`;
const browser = await Launch();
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
  // At one device pixel per CSS pixel and on a high-DPI screen, where the page's event
  // coordinates and the canvas's pixels differ.
  for (const scale of [1, 2]) {
    const at = `device scale ${scale}`;
    await page('Emulation.setDeviceMetricsOverride', { width: kWidth, height: kHeight, deviceScaleFactor: scale, mobile: false });
    await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await Open(page, url);
    await Frames(page, 80);
    const { result: canvas } = await page('Runtime.evaluate', { returnByValue: true, expression:
      '({ width: Module.canvas.width, height: Module.canvas.height })' });
    Check(`${at}: the canvas fills the window in device pixels`,
          canvas.value.width === kWidth * scale && canvas.value.height === kHeight * scale,
          `${canvas.value.width} x ${canvas.value.height}`);
    const first = await Shot(page, `x${scale}-started`);
    Check(`${at}: the page starts without console errors`, problems.length === 0, problems.length ? problems.join(' | ') : 'none');
    const pink = PinkPixels(first);
    Check(`${at}: the start-up scene shows the jelly slime`, pink > first.width * first.height * 0.1,
          `${pink} of ${first.width * first.height} pixels pink`);

    // One finger, then two at once, each pressed on the resting slime and held for some frames.
    // The second finger must dent the slime where it is, which the first alone does not.
    const fingers = [{ x: 330, y: 280, id: 1 }, { x: 470, y: 280, id: 2 }];
    const Press = async (points, name) => {
      await Frames(page, 120);  // the slime comes to rest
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
    Check(`${at}: and the second dents it under that finger too`, secondByTwo > 1000 * scale * scale && secondByTwo > 2 * secondByOne + noise,
          `${secondByTwo} pixels changed around the second finger with both down, ${secondByOne} with the first alone, ` +
          `${noise} between the two resting frames`);
  }
  // The browser's back navigation stays on the page and reaches the game's frame loop as the
  // back key (the loop takes the presses the page counted).
  // A listener after the page's own sees the press counted before any frame ran.
  await page('Runtime.evaluate', { expression:
    `window.seenBack = []; addEventListener('popstate', () => seenBack.push(Module.squishBackPresses)); history.back()` });
  const { result: back } = await page('Runtime.evaluate', { awaitPromise: true, returnByValue: true, expression:
    `new Promise(done => { let n = 30; const tick = () => (--n > 0 ? requestAnimationFrame(tick)
       : done({ href: location.href, seen: seenBack, untaken: Module.squishBackPresses }));
       requestAnimationFrame(tick); })` });
  Check('back stays on the page and the frame loop takes it',
        back.value.href === url && back.value.seen.join() === '1' && back.value.untaken === 0,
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

  // The data folder lives in the browser's storage: a file flushed there is back after a reload.
  await WriteAndFlush(page, 'kept-over-reload.txt', 'reloaded');
  await Open(page, url);
  const reloaded = await ReadBack(page, 'kept-over-reload.txt');
  Check('a saved file is there after the page is reloaded', reloaded === 'reloaded', `read back: ${JSON.stringify(reloaded)}`);
  await WriteAndFlush(page, 'kept-over-kill.txt', 'killed');
} catch (e) {
  Check('the page test ran', false, e.message);
} finally {
  await browser.close({ kill: true, keepProfile: true });
}
// ... and after the browser was killed, in a new browser on the same profile.
const again = await Launch(browser.profile);
try {
  await again.page('Runtime.enable');
  await again.page('Page.enable');
  await Open(again.page, url);
  const killed = await ReadBack(again.page, 'kept-over-kill.txt');
  const reloaded = await ReadBack(again.page, 'kept-over-reload.txt');
  Check('saved files are there after the browser was killed', killed === 'killed' && reloaded === 'reloaded',
        `read back: ${JSON.stringify(killed)}, ${JSON.stringify(reloaded)}`);
} catch (e) {
  Check('the page test ran again after a kill', false, e.message);
} finally {
  await again.close();
  server.close();
}
const failed = results.filter(ok => !ok).length;
console.log(`${results.length - failed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
