// The browser driver the page's tests share: the page's files served on a loopback port, headless
// Chromium (WebGL2 on its software renderer) over the DevTools protocol with no library but node's
// own, screenshots decoded to RGBA, and waits on the page's frames.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

export const kWidth = 800, kHeight = 600;  // CSS pixels of the window, device scale 1

// ---- the page's files, served on a free loopback port
const kTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                 '.data': 'application/octet-stream' };
export function Serve(folder) {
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
// The protocol runs over the pipes Chromium opens with --remote-debugging-pipe (it reads commands
// from its descriptor 3 and writes answers and events to 4, each message a JSON text ended by a
// NUL byte), so any node since 12 drives it: no WebSocket, no port.
// `chromium` is the browser's program; `profile` reuses a browser profile (its storage) that an
// earlier Launch kept.
export async function Launch(chromium, profile = fs.mkdtempSync(path.join(os.tmpdir(), 'squish-web-'))) {
  const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--disable-quic', '--no-first-run', '--no-default-browser-check', '--remote-debugging-pipe',
                // The tab's frames and timers are never slowed down as a background tab's would be.
                '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
                `--user-data-dir=${profile}`, `--window-size=${kWidth},${kHeight}`, 'about:blank'];
  // Chromium refuses to start as root with its sandbox; users are not root and keep it.
  if (process.getuid?.() === 0) args.unshift('--no-sandbox');
  const browser = spawn(chromium, args, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  // The last lines the browser printed, for the error when it fails to start or dies.
  let said = '';
  browser.stderr.on('data', chunk => { said = (said + chunk).slice(-4000); });
  let exitCode;
  const gone = new Promise(resolve => browser.once('exit', (code, signal) => { exitCode = code ?? signal; resolve(); }));
  const toBrowser = browser.stdio[3], fromBrowser = browser.stdio[4];
  toBrowser.on('error', () => {});  // a write after the browser is gone: its exit reports it

  let nextId = 1;
  const pending = new Map();
  const listeners = [];
  let buffered = Buffer.alloc(0);
  fromBrowser.on('data', chunk => {
    buffered = Buffer.concat([buffered, chunk]);
    for (let end = buffered.indexOf(0); end >= 0; end = buffered.indexOf(0)) {
      const msg = JSON.parse(buffered.subarray(0, end).toString('utf8'));
      buffered = buffered.subarray(end + 1);
      if (msg.id && pending.has(msg.id)) {
        const { resolve, reject, method } = pending.get(msg.id);
        pending.delete(msg.id);
        if (msg.error) reject(new Error(`${method}: ${msg.error.message} (${msg.error.code})`)); else resolve(msg.result);
      } else if (msg.method) {
        for (const listen of listeners) listen(msg);
      }
    }
  });
  gone.then(() => {
    for (const { reject, method } of pending.values())
      reject(new Error(`${method}: Chromium exited (${exitCode}) before it answered:\n${said}`));
    pending.clear();
  });
  const send = (method, params = {}, sessionId) => new Promise((resolve, reject) => {
    if (exitCode !== undefined) { reject(new Error(`${method}: Chromium exited (${exitCode}):\n${said}`)); return; }
    const id = nextId++;
    pending.set(id, { resolve, reject, method });
    toBrowser.write(JSON.stringify({ id, method, params, ...(sessionId ? { sessionId } : {}) }) + '\0');
  });
  const started = setTimeout(() => browser.kill('SIGKILL'), 30000);  // a browser that never answers
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  clearTimeout(started);
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  const page = (method, params) => send(method, params, sessionId);
  // The profile goes once the browser and its helper processes have let go of it, unless it is
  // kept for the next Launch. `kill` ends the browser at once, as a crash or a killed app would.
  const close = async ({ kill = false, keepProfile = false } = {}) => {
    if (exitCode === undefined) {
      if (kill) browser.kill('SIGKILL'); else send('Browser.close').catch(() => {});
      const killer = setTimeout(() => browser.kill('SIGKILL'), 5000);
      await gone;
      clearTimeout(killer);
    }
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
export function DecodePng(buffer) {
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

export async function Shot(page, name) {
  const { data } = await page('Page.captureScreenshot', { format: 'png' });
  if (process.env.SQUISH_WEB_SHOTS) fs.writeFileSync(path.join(process.env.SQUISH_WEB_SHOTS, `${name}.png`), data, 'base64');
  return DecodePng(Buffer.from(data, 'base64'));
}

// Waits for `count` more frames of the page (requestAnimationFrame, which drives the game too).
export const Frames = (page, count) => page('Runtime.evaluate', { awaitPromise: true, expression:
  `new Promise(done => { let n = ${count}; const tick = () => (--n > 0 ? requestAnimationFrame(tick) : done()); requestAnimationFrame(tick); })` });

// Waits until the page's `expression` is true, tested once a frame, and gives its value; fails
// after `seconds` of the page's clock.
export async function WaitFor(page, expression, seconds = 30) {
  const { result, exceptionDetails } = await page('Runtime.evaluate', { awaitPromise: true, returnByValue: true, expression:
    `new Promise((done, fail) => { const until = performance.now() + ${seconds * 1000};
       const tick = () => { let v; try { v = (${expression}); } catch (e) {}
         if (v) done(v); else if (performance.now() > until) fail(new Error('not within ${seconds} s'));
         else requestAnimationFrame(tick); };
       tick(); })` });
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
  return result.value;
}

// Opens the page and waits until the runtime has started main() and the frames turn. The page
// being left is marked, so that a wait which still reaches it is not taken for the new one.
export async function Open(page, url) {
  await page('Runtime.evaluate', { expression: 'window.squishLeft = true' });
  await page('Page.navigate', { url });
  const until = Date.now() + 60000;
  for (;;) {
    try {
      await WaitFor(page, '!window.squishLeft && typeof Module != "undefined" && Module.calledRun && Module.squishFrames > 0', 60);
      break;
    } catch (e) {
      // The wait ran in the page being left, which the navigation then destroyed: wait again.
      if (Date.now() > until || !/destroyed|navigated|not find context|Cannot find/i.test(e.message)) throw new Error(`${url}: the page did not start its program: ${e.message}`);
    }
  }
  await Frames(page, 10);
}
