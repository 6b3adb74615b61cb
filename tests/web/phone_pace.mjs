// The page at a phone's pace: in one run of headless Chromium, its renderer's main thread slowed
// 4 and 6 times (the DevTools protocol's Emulation.setCPUThrottlingRate, as Lighthouse's mobile
// run does), measures
//   - start-up: every task on the renderer's main thread from the start of the navigation to the
//     title screen shown whole (Module.titleShownMs), from a trace of the load (the Tracing domain,
//     RunTask on CrRendererMain); the longest of them, and what the long ones were busy with. Each
//     load is a first visit: a fresh browser context, so no HTTP cache, no compiled WebAssembly
//     kept from before, no service worker;
//   - the bare page (a 640 by 640 picture drawn every frame, scaled into the same place) and level 1
//     with forty mice or more: the frames presented a second (the renderer's compositor drawing a
//     frame for the display, DrawFrame in the trace: the same count for both pages), the long
//     animation frames (PerformanceObserver 'long-animation-frame') and their total, and the
//     longest task meanwhile. The bare page is measured before and after the level; the level is
//     given as a ratio to their mean.
//
//   node tests/web/phone_pace.mjs [BUILD_WEB_DIR] [RATE...]    (rates 4 and 6 by default)
//
// Not a test: nothing here is asserted. The machine is shared: compare figures of one run.

import path from 'node:path';
import {BARE_PAGE, Describe, EnterLevelOne, Launch, MICE, OpenGame, Serve, Sleep, VIEW_H, VIEW_W, WaitFor} from './page_harness.mjs';

const args = process.argv.slice(2);
const BUILD = path.resolve(args.find((a) => !/^\d+(\.\d+)?$/.test(a)) || 'build-web');
const RATES = args.filter((a) => /^\d+(\.\d+)?$/.test(a)).map(Number);
if (RATES.length === 0) RATES.push(4, 6);
/// Loads measured at each rate.
const LOADS = 3;
/// How long each page's frames are counted, ms, after SETTLE_MS at the slowed pace.
const WINDOW_MS = 5000;
const SETTLE_MS = 500;
const LEVEL_FROM_MICE = 40;
/// A task longer than this is a long task (the Long Tasks API's 50 ms).
const LONG_TASK_MS = 50;

const CATEGORIES = ['devtools.timeline', 'disabled-by-default-devtools.timeline',
                    'disabled-by-default-devtools.timeline.frame', 'blink.user_timing', 'loading', 'v8', 'v8.wasm'];

/// Runs in every document before its own scripts: keeps the long animation frames as they come,
/// and when the page's message dialog first opened (the level lost: the game stands still).
function Observe() {
  window.pace = {frames: [], messageAt: null};
  document.addEventListener('DOMContentLoaded', () => {
    const message = document.getElementById('message');
    if (!message) return;
    new MutationObserver(() => {
      if (message.open && window.pace.messageAt === null) window.pace.messageAt = performance.now();
    }).observe(message, {attributes: true, attributeFilter: ['open']});
  });
  try {
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) {
        window.pace.frames.push({start: e.startTime, duration: e.duration, blocking: e.blockingDuration || 0});
      }
    }).observe({type: 'long-animation-frame', buffered: true});
  } catch {
    window.pace.unsupported = true;
  }
}

/// The trace's events, and the names of its threads by "pid:tid".
function Parse(bytes) {
  const events = JSON.parse(Buffer.from(bytes).toString('utf8')).traceEvents;
  const threads = new Map();
  for (const e of events) if (e.ph === 'M' && e.name === 'thread_name') threads.set(`${e.pid}:${e.tid}`, e.args.name);
  return {events, threads};
}

/// The pid of the renderer that `trace` shows running the page at `url` (its main thread asked for
/// a file of it, or began to parse it), else the renderer whose main thread was busiest.
function RendererOf(trace, url) {
  const busy = new Map();
  for (const e of trace.events) {
    if (trace.threads.get(`${e.pid}:${e.tid}`) !== 'CrRendererMain') continue;
    const data = e.args?.data ?? e.args?.beginData ?? {};
    if (typeof data.url === 'string' && data.url.startsWith(url)) return e.pid;
    if (e.name === 'RunTask' && e.dur) busy.set(e.pid, (busy.get(e.pid) ?? 0) + e.dur);
  }
  return [...busy].sort((a, b) => b[1] - a[1])[0]?.[0];
}

/// What the trace's events on a main thread were busy with, by kind.
const KINDS = [
  ['compiling WebAssembly', ['wasm.CompileLazy', 'v8.wasm.compileConsume', 'v8.wasm.compiledModule']],
  ['compiling JavaScript', ['V8.CompileCode', 'v8.compile', 'V8.CompileLazy']],
  ['style and layout', ['UpdateLayoutTree', 'Layout']],
  ['painting', ['Paint', 'PrePaint', 'Layerize', 'Commit']],
  ['the font', ['DecodeFont']],
  ['pictures', ['Decode Image', 'ImageDecodeTask', 'Canvas2DResourceProvider::Snapshot']],
  ['collecting garbage', ['MajorGC', 'MinorGC', 'V8.GC_MC_FINALIZE', 'BlinkGC.AtomicPhase']],
  ['reading the page', ['ParseHTML']],
  ['the navigation', ['DocumentLoader::CommitNavigation', 'DocumentLoader::StartLoadingResponse']],
];
const KIND_OF = new Map(KINDS.flatMap(([kind, names]) => names.map((n) => [n, kind])));

/// The tasks run on `pid`'s main thread within [from, to) µs of the trace's clock, longest first,
/// each with its length (ms) and what it was busy with: ms by kind (KINDS, each event counted once
/// where kinds nest), the rest being the page's own scripts and WebAssembly running.
function Tasks(trace, pid, from, to) {
  const main = trace.events.filter((e) => e.pid === pid && trace.threads.get(`${e.pid}:${e.tid}`) === 'CrRendererMain' &&
                                          e.ph === 'X' && e.dur !== undefined);
  const tasks = main.filter((e) => e.name === 'RunTask' && e.ts < to && e.ts + e.dur > from).sort((a, b) => b.dur - a.dur);
  const kinded = main.filter((e) => KIND_OF.has(e.name)).sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  return tasks.map((task) => {
    const end = task.ts + task.dur;
    const by = new Map();
    let reach = -1, counted = 0;
    for (const e of kinded) {
      if (e.ts < task.ts || e.ts + e.dur > end || e.ts + e.dur <= reach) continue;  // outside, or inside one counted
      const ms = (Math.min(e.ts + e.dur, end) - Math.max(e.ts, reach, task.ts)) / 1000;
      reach = e.ts + e.dur;
      const kind = KIND_OF.get(e.name);
      by.set(kind, (by.get(kind) ?? 0) + ms);
      counted += ms;
    }
    by.set('scripts and WebAssembly running, and the rest', task.dur / 1000 - counted);
    const what = [...by].filter(([, ms]) => ms >= 1).sort((a, b) => b[1] - a[1]).map(([kind, ms]) => `${kind} ${ms.toFixed(0)}`);
    return {ms: task.dur / 1000, at: task.ts, what};
  });
}

/// The trace's clock at the navigation's start (µs): blink's navigationStart mark for `url`.
function NavigationStart(trace, pid, url) {
  const marks = trace.events.filter((e) => e.pid === pid && e.name === 'navigationStart' &&
                                           (e.args?.data?.documentLoaderURL ?? '').startsWith(url));
  return marks.length ? marks[marks.length - 1].ts : null;
}

/// One first visit at `rate`: the page loaded in a fresh browser context until its title screen.
async function StartUp(browser, url, rate) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport({width: VIEW_W, height: VIEW_H});
    // A page of the same origin first, so the load stays in the renderer that is slowed.
    await page.goto(`${url}blank`);
    const cdp = await page.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', {rate});
    await page.tracing.start({categories: CATEGORIES});
    await page.goto(url, {waitUntil: 'load'});
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module.titleShownMs > 0,
                               {timeout: 120000, polling: 200});
    const titleMs = await page.evaluate(() => Module.titleShownMs);
    const trace = Parse(await page.tracing.stop());
    const pid = RendererOf(trace, url);
    const start = NavigationStart(trace, pid, url);
    if (start === null) throw new Error('the trace holds no start of the navigation');
    const tasks = Tasks(trace, pid, start, start + titleMs * 1000);
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: 1});
    return {titleMs, tasks, at: start};
  } finally {
    await context.close();
  }
}

/// How long a fixed piece of script takes on `page`'s main thread, ms: the best of three (what
/// the slowing does is seen in it).
const Work = (page) => page.evaluate(() => {
  let best = Infinity;
  for (let round = 0; round < 3; ++round) {
    const start = performance.now();
    let x = 0;
    for (let i = 0; i < 2e6; ++i) x = (x * 31 + i) % 1000003;
    best = Math.min(best, performance.now() - start + (x < 0 ? 1 : 0));
  }
  return best;
});

/// Whether the page's message dialog is open (the level lost): asked of the level and of the bare
/// page alike every 250 ms while their frames are counted.
const MessageOpen = (page) => page.evaluate(() => !!document.getElementById('message')?.open);

/// `page`'s frames over WINDOW_MS (or until a message opens), once slowed `rate` times for
/// SETTLE_MS: frames presented a second, the long animation frames (count, total ms, total
/// blocking ms) and the longest task; and what `count` (the frames the game says it drew) rose by
/// meanwhile, a second.
async function Frames(page, rate, url, count = async () => 0) {
  const cdp = await page.createCDPSession();
  const unslowed = await Work(page);
  await cdp.send('Emulation.setCPUThrottlingRate', {rate});
  const slowed = await Work(page);
  await Sleep(SETTLE_MS);
  const windowFrom = await page.evaluate(() => performance.now());
  await page.tracing.start({categories: CATEGORIES});
  const counted = await count(), from = Date.now();
  while (Date.now() - from < WINDOW_MS && !(await MessageOpen(page))) await Sleep(250);
  // The window ends where the message opened, if it did.
  const messageAt = await page.evaluate(() => window.pace.messageAt);
  const ms = messageAt !== null && messageAt > windowFrom ? Math.min(messageAt - windowFrom, Date.now() - from)
                                                         : Date.now() - from;
  const own = ((await count()) - counted) / (ms / 1000);  // the loop draws no more once the message is open
  const long = await page.evaluate((from) => window.pace.frames.filter((f) => f.start >= from), windowFrom);
  const trace = Parse(await page.tracing.stop());
  await cdp.send('Emulation.setCPUThrottlingRate', {rate: 1});
  await cdp.detach();
  const started = trace.events.find((e) => e.name === 'TracingStartedInBrowser')?.ts ??
                  Math.min(...trace.events.filter((e) => e.ts > 0).map((e) => e.ts));
  const pid = RendererOf(trace, url);
  const drawn = trace.events.filter((e) => e.pid === pid && e.name === 'DrawFrame' && e.ts >= started &&
                                           e.ts < started + ms * 1000 &&
                                           trace.threads.get(`${e.pid}:${e.tid}`) === 'Compositor');
  const tasks = Tasks(trace, pid, started, started + ms * 1000);
  return {
    ms,
    slowedBy: slowed / unslowed,
    fps: drawn.length / (ms / 1000),
    loaf: long.length,
    loafMs: long.reduce((s, f) => s + f.duration, 0),
    blockingMs: long.reduce((s, f) => s + f.blocking, 0),
    longest: tasks[0]?.ms ?? 0,
    longestWhat: tasks[0]?.what ?? [],
    own,
  };
}

async function BarePage(browser, rate) {
  const page = await browser.newPage();
  await page.setViewport({width: VIEW_W, height: VIEW_H});
  await page.evaluateOnNewDocument(Observe);
  await page.goto('about:blank');
  await page.setContent(BARE_PAGE);
  await page.evaluate(Observe);  // setContent writes into the same document
  await Sleep(500);
  const frames = await Frames(page, rate, 'about:blank');
  await page.close();
  return frames;
}

const MiceIn = (s) => s.objects.filter((n) => MICE.includes(n)).length;

/// Level 1 played up to LEVEL_FROM_MICE mice at full speed, then measured at `rate`.
async function Level(browser, url, rate) {
  const {page} = await OpenGame(browser, url, (p) => p.evaluateOnNewDocument(Observe));
  await EnterLevelOne(page);
  const start = await WaitFor(page, `${LEVEL_FROM_MICE} mice`, (s) => MiceIn(s) >= LEVEL_FROM_MICE, 90000);
  const frames = await Frames(page, rate, url, async () => (await Describe(page)).frames);
  const end = await Describe(page);
  await page.close();
  return {...frames, from: MiceIn(start), to: end.message ? 'the loss' : MiceIn(end)};
}

const f0 = (x) => x.toFixed(0), f1 = (x) => x.toFixed(1), f2 = (x) => x.toFixed(2);
const Spread = (xs, f = f0) => (xs.length > 1 ? `${f(Math.min(...xs))} to ${f(Math.max(...xs))}` : f(xs[0]));
const FrameLine = (name, m) => `${name} (script ${f1(m.slowedBy)} times slower): ${f1(m.fps)} frames/s over ${f1(m.ms / 1000)} s, ${m.loaf} long animation frames (${f0(m.loafMs)} ms, ` +
                               `blocking ${f0(m.blockingMs)} ms), longest task ${f0(m.longest)} ms` +
                               (m.longest >= LONG_TASK_MS ? ` (${m.longestWhat.join(', ')})` : '');

const {server, url} = await Serve(BUILD);
const chromium = await Launch();
try {
  console.log(`load average at the start: ${(await import('node:fs')).readFileSync('/proc/loadavg', 'utf8').trim()}`);
  for (const rate of RATES) {
    console.log(`\n== the processor ${rate} times slower ==`);
    const loads = [];
    for (let i = 0; i < LOADS; ++i) loads.push(await StartUp(chromium.browser, url, rate));
    for (const [i, load] of loads.entries()) {
      const long = load.tasks.filter((t) => t.ms >= LONG_TASK_MS);
      console.log(`load ${i + 1}: title screen at ${f0(load.titleMs)} ms, longest task ${f0(load.tasks[0]?.ms ?? 0)} ms; ` +
                  `${long.length} tasks of ${LONG_TASK_MS} ms or more:`);
      for (const t of long) console.log(`    ${f0(t.ms)} ms at ${f0((t.at - load.at) / 1000)} ms: ${t.what.join(', ')}`);
    }
    console.log(`start-up: title screen at ${Spread(loads.map((l) => l.titleMs))} ms, longest task ` +
                `${Spread(loads.map((l) => l.tasks[0]?.ms ?? 0))} ms`);

    const before = await BarePage(chromium.browser, rate);
    console.log(FrameLine('bare page', before));
    const level = await Level(chromium.browser, url, rate);
    console.log(FrameLine(`level 1, ${level.from} mice to ${level.to}`, level) +
                `; the game drew ${f1(level.own)} frames/s`);
    const after = await BarePage(chromium.browser, rate);
    console.log(FrameLine('bare page again', after));
    const bare = (before.fps + after.fps) / 2;
    console.log(`level against the bare page: ${f2(level.fps / bare)} of its frames (${f1(level.fps)} against ${f1(bare)})`);
  }
  console.log(`\nload average at the end: ${(await import('node:fs')).readFileSync('/proc/loadavg', 'utf8').trim()}`);
} finally {
  await chromium.close();
  server.close();
}
