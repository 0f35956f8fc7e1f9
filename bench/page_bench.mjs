// The page's numbers for make bench: its size, how soon it is ready in
// headless Chromium (from the start of the navigation to the window's
// controls answering, median of several fresh loads), the first conversion
// after each of those loads (a short typed text: what the user waits for
// while the worker starts), and the converter in the page's worker beside
// zembrolt-cli on the same 16 MiB input. Prints JSON.
//
//     node page_bench.mjs PAGE_HTML ZEMBROLT_CLI [LOADS]
import { execFileSync, spawnSync } from "node:child_process";
import { closeSync, mkdtempSync, openSync, statSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const { chromium } = createRequire(join(here, "..", "tests", "web", "package.json"))("playwright-core");
const [pagePath, cli, loadsArg] = process.argv.slice(2);
const loads = Number(loadsArg || 7);
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];

// Times each click on 转换 inside the page: from the click to the message
// that the result is there.
const timeConversions = (page) => page.evaluate(() => {
  const message = document.getElementById("converter-message");
  document.getElementById("convert").addEventListener("click", () => { window.clickedAt = performance.now(); }, true);
  new MutationObserver(() => {
    if (message.textContent.startsWith("完成")) window.doneMs = performance.now() - window.clickedAt;
  }).observe(message, { childList: true, characterData: true, subtree: true });
});
const convertOnce = async (page, what) => {
  await page.evaluate(() => {
    document.getElementById("converter-message").textContent = "";
    window.doneMs = null;
  });
  await page.click("#convert");
  await page.waitForFunction(() => {
    const message = document.getElementById("converter-message");
    const asked = document.getElementById("faults");
    return message.textContent.startsWith("完成") || message.classList.contains("error") || (asked && !asked.hidden);
  }, null, { polling: 5, timeout: 120000 });
  const message = await page.textContent("#converter-message");
  if (!message.startsWith("完成")) throw new Error(`${what}: ${message}`);
  return page.evaluate(() => window.doneMs);
};

const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-sandbox", "--disable-gpu"] });
const ready = [];
const first = [];
for (let i = 0; i < loads; ++i) {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(pathToFileURL(pagePath).href);
  await page.waitForSelector("html[data-ready=true]");
  ready.push(Number(await page.getAttribute("html", "data-ready-ms")));
  await timeConversions(page);
  await page.selectOption("#operation", "Utf8ToGbk");
  await page.fill("#input", "欢迎光临本店");
  first.push(await convertOnce(page, "the first conversion"));
  await context.close();
}

// 16 MiB of mixed Chinese and ASCII, as the converter's other rows take.
const work = mkdtempSync(join(tmpdir(), "page-bench-"));
// Cut where a character ends: a character cut in two is named before the run.
const utf8 = Buffer.from(new TextDecoder().decode(
  Buffer.from("中文混合 mixed ASCII text 繁體字, 1234567890; ".repeat(400000)).subarray(0, 16 << 20)).replace(/\uFFFD$/, ""));
const gbk = execFileSync(cli, ["conv", "Utf8ToGbk"], { input: utf8, maxBuffer: 1 << 30 });
const inputs = { utf8, gbk };
const converter = [];
const context = await browser.newContext({ acceptDownloads: true });
const page = await context.newPage();
await page.goto(pathToFileURL(pagePath).href);
await page.waitForSelector("html[data-ready=true]");
// Here the time covers the file read, handed to the worker, converted,
// handed back and put together as the download.
await timeConversions(page);
for (const [operation, input] of [["Utf8ToGbk", "utf8"], ["UrlEncode", "gbk"], ["Base64Encode", "gbk"]]) {
  // Each file written once: a file changed after it was chosen cannot be read.
  const file = join(work, `${operation}.txt`);
  writeFileSync(file, inputs[input]);
  const pageRuns = [];
  const cliRuns = [];
  await page.selectOption("#operation", operation);
  await page.setInputFiles("#file", file);
  for (let run = 0; run < 5; ++run) {
    pageRuns.push(await convertOnce(page, operation));
    // The command line as a user runs it: `zembrolt-cli conv OP < file > out`.
    const fd = openSync(file, "r");
    const out = openSync(join(work, "out"), "w");
    const t = process.hrtime.bigint();
    spawnSync(cli, ["conv", operation], { stdio: [fd, out, "pipe"] });
    cliRuns.push(Number(process.hrtime.bigint() - t) / 1e6);
    closeSync(fd);
    closeSync(out);
  }
  converter.push({ operation, bytes: inputs[input].length, pageMs: median(pageRuns), cliMs: median(cliRuns) });
}
await browser.close();
console.log(JSON.stringify({ bytes: statSync(pagePath).size, readyMs: median(ready), readyAll: ready,
                             firstConversionMs: median(first), converter }));
