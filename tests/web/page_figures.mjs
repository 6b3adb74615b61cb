// The page's figures for the README: the time from load to the title screen (median of five
// loads), and the CPU of headless Chromium (every process of it, from /proc) while the page shows
// the idle title screen, against level 1 left alone from thirty mice on, until the last second before
// the fiftieth (the loss message) stops the game.
//
//   node tests/web/page_figures.mjs [BUILD_WEB_DIR]
//
// Beside them, a bare page that only shows a 640 by 640 picture, scaled the same way, sixty times a
// second: what any page that draws every frame costs here, measured before the level and after it.
// The threads that cost the most are named, to say where a difference lies.
// The machine is shared: compare the CPU figures of one run, not figures of different runs.
// Chromium only (its processes in /proc, and the DevTools protocol), whatever QUOBBLE_ENGINE says.

import {readFileSync, readdirSync} from 'node:fs';
import path from 'node:path';
import {BARE_PAGE, Describe, EnterLevelOne, Launch, MICE, OpenGame, Serve, Sleep, VIEW_H, VIEW_W, WaitFor} from './page_harness.mjs';

const TICKS_PER_SECOND = 100;  // USER_HZ on Linux
const WINDOW_MS = 8000;
/// The level is measured from this many mice on, for LEVEL_WINDOW_MS or until the loss message.
const LEVEL_FROM_MICE = 40;
const LEVEL_WINDOW_MS = 8000;

/// CPU ticks (user + system) of process `root` and all its descendants, by thread: "process type:
/// thread name" (the renderer's main thread, the compositors, the audio threads) -> ticks.
function TreeTicks(root) {
  const parent = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      parent.set(Number(name), Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]));
    } catch {
      // the process ended meanwhile
    }
  }
  const ticks = new Map();
  for (const pid of parent.keys()) {
    let p = pid;
    while (p > 0 && p !== root) p = parent.get(p) ?? 0;
    if (p !== root) continue;
    try {
      const type = readFileSync(`/proc/${pid}/cmdline`, 'utf8').match(/--type=([a-z-]+)/)?.[1] ?? 'browser';
      for (const tid of readdirSync(`/proc/${pid}/task`)) {
        const stat = readFileSync(`/proc/${pid}/task/${tid}/stat`, 'utf8');
        const thread = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
        const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
        const key = `${type}:${thread}`;
        ticks.set(key, (ticks.get(key) ?? 0) + Number(fields[11]) + Number(fields[12]));
      }
    } catch {
      // the process ended meanwhile
    }
  }
  return ticks;
}

/// Percent of one core the browser used over `ms`, by thread too, and what `sample` saw meanwhile.
/// `sample` returns what it saw, or null to end the measurement early.
async function CpuOver(pid, ms, sample = async () => 0) {
  const t0 = TreeTicks(pid), start = Date.now();
  const seen = [];
  while (Date.now() - start < ms) {
    const s = await sample();
    if (s === null) break;
    seen.push(s);
    await Sleep(250);
  }
  const seconds = (Date.now() - start) / 1000;
  const threads = [];
  for (const [key, t] of TreeTicks(pid)) {
    const percent = (100 * (t - (t0.get(key) ?? 0))) / TICKS_PER_SECOND / seconds;
    if (percent > 0) threads.push([key, percent]);
  }
  threads.sort((a, b) => b[1] - a[1]);
  return {percent: threads.reduce((sum, [, p]) => sum + p, 0), threads, seen, seconds};
}

/// The threads that cost the most, as "name percent" pairs.
const Busiest = (cpu) => cpu.threads.slice(0, 6).map(([key, p]) => `${key} ${p.toFixed(1)}`).join(', ');

/// Whether the page's message dialog is open: a question as cheap as DevTools can ask, asked of
/// the level and of the bare page alike every 250 ms while they are measured.
const MessageOpen = (page) => page.evaluate(() => !!document.getElementById('message')?.open);

/// The bare page's CPU over WINDOW_MS.
async function BarePage(browser, pid) {
  const bare = await browser.newPage();
  await bare.setViewport({width: VIEW_W, height: VIEW_H});
  await bare.setContent(BARE_PAGE);
  await Sleep(1000);
  const cpu = await CpuOver(pid, WINDOW_MS, () => MessageOpen(bare));
  await bare.close();
  return cpu;
}

const {server, url} = await Serve(path.resolve(process.argv[2] || 'build-web'));
const chromium = await Launch('chromium');
try {
  const loads = [];
  for (let i = 0; i < 5; ++i) {
    const {page, titleMs} = await OpenGame(chromium.browser, url);
    loads.push(titleMs);
    await page.close();
  }
  loads.sort((a, b) => a - b);
  console.log(`load to title screen: median ${loads[2].toFixed(0)} ms (${loads.map((t) => t.toFixed(0)).join(', ')})`);

  // Headless Chromium costs something with an empty page too: that is the floor.
  const pid = chromium.browser.process().pid;
  const blank = await chromium.browser.newPage();
  await Sleep(1000);
  const floor = await CpuOver(pid, WINDOW_MS);
  await blank.close();
  console.log(`empty page (Chromium alone): ${floor.percent.toFixed(1)}% of a core`);

  const presenter = await BarePage(chromium.browser, pid);
  console.log(`bare page drawing a 640 by 640 picture every frame: ${presenter.percent.toFixed(1)}% of a core`);
  console.log(`  by thread: ${Busiest(presenter)}`);

  const {page} = await OpenGame(chromium.browser, url);
  await Sleep(1000);
  const idle = await CpuOver(pid, WINDOW_MS);
  console.log(`idle title screen: ${idle.percent.toFixed(1)}% of a core`);

  await EnterLevelOne(page);
  const count = (s) => s.objects.filter((n) => MICE.includes(n)).length;
  const start = await WaitFor(page, `${LEVEL_FROM_MICE} mice`, (s) => count(s) >= LEVEL_FROM_MICE, 90000);
  const from = count(start);
  // Until the loss message stops the game, or LEVEL_WINDOW_MS.
  const level = await CpuOver(pid, LEVEL_WINDOW_MS, async () => ((await MessageOpen(page)) ? null : 0));
  const end = await Describe(page);
  const to = end.message ? 50 : count(end);
  await page.close();
  // The bare page again: the machine is shared, and the level is compared with the mean of the two.
  const after = await BarePage(chromium.browser, pid);
  const bare = (presenter.percent + after.percent) / 2;
  console.log(`bare page again: ${after.percent.toFixed(1)}% of a core`);
  console.log(`level 1 with ${from} to ${to} mice: ${level.percent.toFixed(1)}% of a core` +
              ` (${(level.percent / Math.max(bare, 0.1)).toFixed(2)} times the bare page's ${bare.toFixed(1)}%)`);
  console.log(`  ${((end.frames - start.frames) / level.seconds).toFixed(1)} frames a second; by thread: ${Busiest(level)}`);
} finally {
  await chromium.close();
  server.close();
}
