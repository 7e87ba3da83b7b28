// The page's figures: its files' size compressed (gzip -9, as a server would send them); the
// time to its first frame in headless Chromium, from the navigation's start to the first frame
// the game ran (its requestAnimationFrame), the median of five loads with the browser's cache
// off (each load fetches, compiles and generates everything again); and the frame time of the
// jelly scene while one finger kneads the slime (every frame drawn), at 800 x 600 CSS pixels and
// one device pixel each: the median time between two frames the page drew, over 120 of them.
//   node tests/web/page_figures.mjs PAGE_FOLDER CHROMIUM
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { Frames, Launch, Open, Serve, kHeight, kWidth } from './browser.mjs';

const [pageFolder, chromium] = process.argv.slice(2);
const kLoads = 5;

let total = 0;
for (const ext of ['html', 'js', 'wasm', 'data']) {
  const file = path.join(pageFolder, `squish.${ext}`);
  const raw = fs.readFileSync(file);
  const packed = zlib.gzipSync(raw, { level: 9 }).length;
  total += packed;
  console.log(`squish.${ext}: ${(raw.length / 1e6).toFixed(2)} MB, ${(packed / 1e6).toFixed(2)} MB compressed`);
}
console.log(`the page's files: ${(total / 1e6).toFixed(2)} MB compressed`);

const server = await Serve(pageFolder);
const url = `http://127.0.0.1:${server.address().port}/squish.html`;
const browser = await Launch(chromium);
const times = [];
try {
  await browser.page('Runtime.enable');
  await browser.page('Page.enable');
  await browser.page('Network.enable');
  await browser.page('Network.setCacheDisabled', { cacheDisabled: true });
  for (let i = 0; i < kLoads; ++i) {
    await Open(browser.page, url);
    const { result } = await browser.page('Runtime.evaluate', { returnByValue: true, expression: 'Module.squishFirstFrameMs' });
    times.push(result.value);
  }

  // Kneading: the finger goes from side to side across the slime, one move a frame (each move is
  // taken by the page before the next is sent). The page notes when each frame ran and whether
  // it drew.
  const page = browser.page;
  await page('Network.setCacheDisabled', { cacheDisabled: false });
  await page('Emulation.setDeviceMetricsOverride', { width: kWidth, height: kHeight, deviceScaleFactor: 1, mobile: false });
  await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await Open(page, `${url}?scene=SampleScene&step=${1000 / 60}`);
  await Frames(page, 30);
  await page('Runtime.evaluate', { expression: `window.squishTimes = [];
    (function note(t) { squishTimes.push([t, Module.squishFramesDrawn]); requestAnimationFrame(note); })(performance.now())` });
  const at = { x: kWidth / 2, y: kHeight / 2, id: 1 };
  await page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [at] });
  const kKneads = 150;
  for (let i = 0; i < kKneads; ++i)
    await page('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ ...at, x: at.x + 60 * Math.sin(i / 6) }] });
  await page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  const { result: noted } = await page('Runtime.evaluate', { returnByValue: true, expression: 'squishTimes' });
  const gaps = [];
  for (let i = 1; i < noted.value.length; ++i)
    if (noted.value[i][1] > noted.value[i - 1][1]) gaps.push(noted.value[i][0] - noted.value[i - 1][0]);
  // The first frames follow the finger's arrival; the last ones the slime settling.
  const drawn = gaps.slice(10, 130).sort((a, b) => a - b);
  if (drawn.length) {
    console.log(`jelly scene kneaded, ${kWidth} x ${kHeight}: ${gaps.length} frames drawn of ${noted.value.length - 1}; ` +
                `frame time median ${drawn[drawn.length >> 1].toFixed(1)} ms, ` +
                `90th percentile ${drawn[Math.floor(drawn.length * 0.9)].toFixed(1)} ms (${drawn.length} frames)`);
  } else {
    console.log('jelly scene kneaded: the page drew no frames');
  }
} finally {
  await browser.close();
  server.close();
}
times.sort((a, b) => a - b);
console.log(`first frame after ${times.map(t => t.toFixed(0)).join(', ')} ms; median ${times[kLoads >> 1].toFixed(0)} ms`);
