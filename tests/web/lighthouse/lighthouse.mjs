// Lighthouse's audits of the page, on its default (mobile) settings: a phone's screen, a slowed
// processor and network, in Debian's Chromium. Prints the four categories' scores and every audit
// of accessibility, best practices and SEO that did not pass. Not a ctest test: a run takes half a
// minute and its performance score moves with the machine's load.
//
//   (cd tests/web/lighthouse && npm ci)    # once: Lighthouse lives apart from the page's tests
//   node tests/web/lighthouse/lighthouse.mjs [BUILD_WEB_DIR] [REPORT.json]

import {writeFileSync} from 'node:fs';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import path from 'node:path';
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import {Serve} from '../page_harness.mjs';

const root = path.resolve(process.argv[2] || 'build-web');
const report = process.argv[3];
const CATEGORIES = ['performance', 'accessibility', 'best-practices', 'seo'];

const {server, url} = await Serve(root);
const profile = mkdtempSync(path.join(tmpdir(), 'quobble-lighthouse-'));
const chrome = await chromeLauncher.launch({
  chromePath: process.env.QUOBBLE_CHROMIUM || '/usr/bin/chromium',
  userDataDir: profile,
  chromeFlags: ['--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync'],
});
let failed = false;
try {
  const result = await lighthouse(url, {port: chrome.port, output: 'json', logLevel: 'error', onlyCategories: CATEGORIES});
  const lhr = result.lhr;
  if (report) writeFileSync(report, result.report);
  if (lhr.runtimeError) throw new Error(`Lighthouse: ${lhr.runtimeError.code} ${lhr.runtimeError.message}`);
  for (const id of CATEGORIES) {
    const category = lhr.categories[id];
    console.log(`${category.title.padEnd(16)} ${category.score === null ? 'none' : category.score.toFixed(2)}`);
  }
  // What keeps a category from its full score (performance is the machine's as much as the page's).
  for (const id of CATEGORIES.slice(1)) {
    for (const ref of lhr.categories[id].auditRefs) {
      const audit = lhr.audits[ref.id];
      if (ref.weight > 0 && audit.score !== null && audit.score < 1) {
        failed = true;
        console.log(`  ${id}: ${ref.id} (${audit.score}): ${audit.title}`);
      }
    }
  }
  const metric = (id) => lhr.audits[id] && lhr.audits[id].displayValue;
  console.log(`first contentful paint ${metric('first-contentful-paint')}, largest ${metric('largest-contentful-paint')}, ` +
              `total blocking time ${metric('total-blocking-time')}`);
} finally {
  await chrome.kill();
  rmSync(profile, {recursive: true, force: true});
  server.close();
}
process.exitCode = failed ? 1 : 0;
