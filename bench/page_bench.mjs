// The page's numbers for make bench: its size, how soon it is ready in
// headless Chromium (from the start of the navigation to the window's
// controls answering, median of several fresh loads), the first conversion
// after each of those loads (a short typed text: what the user waits for
// while the worker starts), the window's copy of a 1 MiB snippet in the code
// box (复制代码: from the click until the box is selected, median of nine),
// and the converter in the page's worker beside zembrolt-cli on the same
// 16 MiB input. Prints JSON.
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

// The copy runs in the click's handler: the code box's text read out of the
// page, put on the clipboard and selected whole. Each click copies a text
// changed since the last.
const copyContext = await browser.newContext();
await copyContext.grantPermissions(["clipboard-read", "clipboard-write"]);
const copyPage = await copyContext.newPage();
await copyPage.goto(pathToFileURL(pagePath).href);
await copyPage.waitForSelector("html[data-ready=true]");
const table = JSON.parse(await copyPage.evaluate(() => JSON.stringify({ codeBox: document.querySelector("textarea.box").dataset.name })));
const copyMs = median(await copyPage.evaluate((codeBox) => {
  const box = document.querySelector(`[data-name="${codeBox}"]`);
  const button = [...document.querySelectorAll("#window button")].find((b) => b.textContent === "复制代码");
  const line = '<a target="_blank" href="http://www.taobao.com/webww/ww.php?ver=3&touid=%E6%88%91%E4%BB%AC&siteid=cntaobao&status=2&charset=utf-8"><img border="0" src="http://amos.alicdn.com/realonline.aw?v=2&uid=我们&site=cntaobao&s=2&charset=utf-8" alt="点击这里给我发消息" /></a>\n';
  const snippet = line.repeat(Math.ceil((1 << 20) / new TextEncoder().encode(line).length));
  const runs = [];
  for (let i = 0; i < 9; ++i) {
    box.value = `${snippet}${i}`;
    const t = performance.now();
    button.click();
    runs.push(performance.now() - t);
    if (box.selectionEnd !== box.value.length) throw new Error("the copy did not select the code box");
  }
  return runs;
}, table.codeBox));
await copyContext.close();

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
                             firstConversionMs: median(first), copyMs, converter }));
