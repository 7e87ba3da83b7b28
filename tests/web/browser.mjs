// The browser driver the page's tests share: the page's files served on a loopback port, headless
// Chromium (WebGL2 on its software renderer) over the DevTools protocol with no library but node's
// own (run with --experimental-websocket), screenshots decoded to RGBA, and waits on the page.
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
// `chromium` is the browser's program; `profile` reuses a browser profile (its storage) that an
// earlier Launch kept.
export async function Launch(chromium, profile = fs.mkdtempSync(path.join(os.tmpdir(), 'squish-web-'))) {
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

// Opens the page and waits until the runtime has started main() and the frames turn.
export async function Open(page, url) {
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

