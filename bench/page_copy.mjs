// A huge account on the page, generated and copied, for comparing builds of
// the page side by side: each page given is loaded fresh in turn (A B A B
// ...), a Chinese account of SIZE_KIB KiB of UTF-8 typed into its account box,
// 生成网页代码 clicked, then 复制代码. Timed inside the page: the generation
// from the click to the next frame drawn after its handler; the copy from the
// click to the page asking for the clipboard's write (the program's own work)
// and to that write being done. The first run of each page checks that the
// clipboard then holds zembrolt-cli's web code. Prints JSON: per page, every
// run and the medians.
//
//     node page_copy.mjs ZEMBROLT_CLI RUNS SIZE_KIB PAGE_HTML [PAGE_HTML]...
import { execFileSync } from "node:child_process";
import { mkdtempSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const { chromium } = createRequire(join(here, "..", "tests", "web", "package.json"))("playwright-core");
const [cli, runsArg, kibArg, ...pages] = process.argv.slice(2);
const runs = Number(runsArg || 5);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Random characters of the CJK block, all in code page 936, as the window's
// huge-input benchmark types.
let seed = 1024;
const random = () => ((seed = (seed * 1103515245 + 12345) % 2 ** 31) / 2 ** 31);
const account = Array.from({ length: Math.floor((Number(kibArg || 1024) * 1024) / 3) },
  () => String.fromCodePoint(0x4e00 + Math.floor(random() * (0x9fa5 - 0x4e00 + 1)))).join("");

const work = mkdtempSync(join(tmpdir(), "page-copy-"));
// A batch of one line: the account is longer than a command line holds.
const expected = (hover) => {
  writeFileSync(join(work, "account"), `${account}\n`);
  writeFileSync(join(work, "hover"), hover);
  return execFileSync(cli, ["web", "--accounts-file", join(work, "account"), "--hover-file", join(work, "hover")],
    { maxBuffer: 1 << 30 }).toString("utf8").replace(/\n$/, "");
};

const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-sandbox", "--disable-gpu"] });

async function once(pagePath, check) {
  const context = await browser.newContext({ viewport: { width: 1100, height: 800 } });
  await context.grantPermissions(["clipboard-read", "clipboard-write"]);
  const page = await context.newPage();
  await page.goto(pathToFileURL(pagePath).href);
  await page.waitForSelector("html[data-ready=true]", { timeout: 20000 });
  await page.getByRole("textbox", { name: "淘宝旺旺" }).fill(account);
  // Every click's start, before any handler of the page's own; the clipboard's
  // write asked for and done.
  await page.evaluate(() => {
    document.addEventListener("click", () => { window.clickedAt = performance.now(); }, true);
    const write = navigator.clipboard.writeText.bind(navigator.clipboard);
    navigator.clipboard.writeText = (text) => {
      window.writeAskedAt = performance.now();
      return write(text).then(() => { window.copiedAt = performance.now(); });
    };
  });

  await page.getByRole("button", { name: "生成网页代码" }).click({ noWaitAfter: true });
  const generateMs = await page.evaluate(() => new Promise((done) =>
    requestAnimationFrame(() => setTimeout(() => done(performance.now() - window.clickedAt), 0))));
  const code = await page.evaluate(() => document.querySelector("textarea[data-name]").value.length);
  if (!code) throw new Error(`${pagePath}: no web code after 生成网页代码`);

  await page.evaluate(() => { window.copiedAt = null; });
  await page.getByRole("button", { name: "复制代码" }).click({ noWaitAfter: true });
  await page.waitForFunction(() => window.copiedAt !== null, null, { polling: 5, timeout: 120000 });
  const [askMs, copyMs] = await page.evaluate(() => [window.writeAskedAt - window.clickedAt, window.copiedAt - window.clickedAt]);

  let same = null;
  if (check) {
    const hover = await page.getByRole("textbox", { name: "图片提示" }).inputValue();
    same = (await page.evaluate(() => navigator.clipboard.readText())) === expected(hover);
  }
  await context.close();
  return { generateMs, askMs, copyMs, same };
}

const results = pages.map((path) => ({ page: path, generateMs: [], askMs: [], copyMs: [], sameAsCli: null }));
for (let run = 0; run < runs; ++run) {
  for (const r of results) {
    const t = await once(r.page, run === 0);
    r.generateMs.push(Math.round(t.generateMs));
    r.askMs.push(Math.round(t.askMs));
    r.copyMs.push(Math.round(t.copyMs));
    if (run === 0) r.sameAsCli = t.same;
  }
}
await browser.close();
console.log(JSON.stringify({
  accountKiB: Number(kibArg || 1024),
  pages: results.map((r) => ({ ...r, generateMedianMs: median(r.generateMs), askMedianMs: median(r.askMs),
                                copyMedianMs: median(r.copyMs) })),
}, null, 1));
