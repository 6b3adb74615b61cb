// What the page's test and the page's figures share: a server of build-web/ on 127.0.0.1, the
// browser (engines.mjs: Chromium, Firefox or WebKit, QUOBBLE_ENGINE) with a fresh profile, the
// page's test hook (quobble_describe: the template names of the objects, whether a level is in
// play) and presses on field pixels.

import {createServer} from 'node:http';
import {readFileSync} from 'node:fs';
import path from 'node:path';
import {ENGINE, Launch as LaunchEngine, WEBKIT_HOOK} from './engines.mjs';

export {ENGINE, LeftOut} from './engines.mjs';

/// The page's viewport, CSS pixels: the field scales by 1.25 into it, with bars left and right.
export const VIEW_W = 1000, VIEW_H = 800;
export const FIELD = 640;
export const BUTTON_GRASS = '动画物体_草地模式';
export const BOMB = '动画物体_炸弹';
export const SPARK = '动画物体_火花';
export const MICE = ['动画物体_公老鼠', '动画物体_母老鼠', '动画物体_小老鼠'];

const TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
               '.webmanifest': 'application/manifest+json', '.png': 'image/png'};

/// Serves the files of `root` on 127.0.0.1 at `port` (0: a free one); resolves to {server, url, Cut},
/// where Cut() stops the server and drops every open connection at once: the network gone. To a
/// WebKit run every HTML page comes with the hook that gathers its errors (engines.mjs).
export function Serve(root, port = 0, hook = ENGINE === 'webkit' ? WEBKIT_HOOK : '') {
  const server = createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    try {
      let body = readFileSync(file);
      if (hook && path.extname(file) === '.html') body = body.toString('utf8').replace(/<head>/i, (h) => h + hook);
      res.writeHead(200, {'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream'});
      res.end(body);
    } catch {
      res.writeHead(404).end();
    }
  });
  const Cut = () => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve({server, url: `http://127.0.0.1:${server.address().port}/`, Cut}));
  });
}

/// The browser of the run (QUOBBLE_ENGINE, or `engine`) on a profile of its own: {engine, can,
/// browser, newPage(viewport), close()}; close() removes the profile too.
export function Launch(engine) {
  return LaunchEngine(engine);
}

/// A page at `viewport` (default the test's), loaded from `url`, once its title screen has shown
/// whole. `launched` is what Launch resolved to (or a puppeteer Browser). Resolves to the page and
/// the ms from the start of loading to the title screen.
export async function OpenGame(launched, url, onPage = () => {}, viewport = {width: VIEW_W, height: VIEW_H}) {
  const page = launched.engine ? await launched.newPage(viewport) : await launched.newPage();
  if (!launched.engine) await page.setViewport(viewport);
  onPage(page);
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.titleShownMs > 0, {timeout: 20000});
  return {page, titleMs: await page.evaluate(() => Module.titleShownMs)};
}

export async function Describe(page) {
  return page.evaluate(() => JSON.parse(UTF8ToString(Module._quobble_describe())));
}

export const Sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/// Waits until `test` holds for the page's description; fails with `what` after `ms`.
export async function WaitFor(page, what, test, ms) {
  const end = Date.now() + ms;
  for (;;) {
    const state = await Describe(page);
    if (test(state)) return state;
    if (Date.now() > end) throw new Error(`${what}: not within ${ms} ms; the page shows ${JSON.stringify(state)}`);
    await Sleep(50);
  }
}

/// Page coordinates of field pixel (x, y), the field letterboxed into the page's viewport.
function OnPage(page, x, y) {
  const {width, height} = page.viewport();
  const scale = Math.min(width / FIELD, height / FIELD);
  return [(width - FIELD * scale) / 2 + (x + 0.5) * scale, (height - FIELD * scale) / 2 + (y + 0.5) * scale];
}

/// A real mouse press on field pixel (x, y).
export async function Press(page, x, y) {
  await page.mouse.click(...OnPage(page, x, y));
}

/// A tap on field pixel (x, y); the page's viewport must have touch.
export async function Tap(page, x, y) {
  await page.touchscreen.tap(...OnPage(page, x, y));
}

/// A bare page that only shows a 640 by 640 picture, scaled as the field is into the viewport,
/// sixty times a second: what any page that draws every frame costs, beside which the page's
/// figures are given.
export const BARE_PAGE = `<body style="margin:0;background:#000">
<canvas id="c" width="640" height="640" style="position:absolute;left:${(VIEW_W - VIEW_H) / 2}px;top:0;width:${VIEW_H}px;height:${VIEW_H}px"></canvas>
<script>
  const picture = document.createElement('canvas');
  picture.width = picture.height = 640;
  const p = picture.getContext('2d');
  for (let i = 0; i < 4000; ++i) {
    p.fillStyle = 'hsl(' + (i * 37 % 360) + ',70%,50%)';
    p.fillRect((i * 97) % 640, (i * 53) % 640, 12, 12);
  }
  const ctx = document.getElementById('c').getContext('2d', {alpha: false});
  let n = 0;
  const frame = () => { ctx.drawImage(picture, (n++ % 2), 0); requestAnimationFrame(frame); };
  requestAnimationFrame(frame);
</script></body>`;

/// The grass button on the title screen, then level 1 in play.
export async function EnterLevelOne(page) {
  await Press(page, 580, 100);  // the grass button: 40 by 40 at (560, 80)
  await WaitFor(page, 'level 1 after the grass button', (s) => s.level && !s.objects.includes(BUTTON_GRASS), 5000);
}
