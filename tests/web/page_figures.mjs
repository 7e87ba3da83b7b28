// The page's figures: its files' size compressed (gzip -9, as a server would send them) and the
// time to its first frame in headless Chromium, from the navigation's start to the first frame
// the game ran (its requestAnimationFrame), the median of five loads with the browser's cache
// off (each load fetches, compiles and generates everything again).
//   node --experimental-websocket tests/web/page_figures.mjs PAGE_FOLDER CHROMIUM
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

import { Launch, Open, Serve } from './browser.mjs';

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
} finally {
  await browser.close();
  server.close();
}
times.sort((a, b) => a - b);
console.log(`first frame after ${times.map(t => t.toFixed(0)).join(', ')} ms; median ${times[kLoads >> 1].toFixed(0)} ms`);
