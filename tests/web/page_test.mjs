// The page in Debian's headless Chromium, opened from file:// as a user
// opens the downloaded file: the window's controls by their accessible
// names and places, generate and copy beside the command line, the notice,
// chat, the keyboard-only run, a phone's width, the service profile kept,
// the converter and the batch through the worker, and that the page makes
// no request and no script error throughout. Screenshots go to OUT_DIR.
//
//     node page_test.mjs PAGE_HTML CORE_JS ZEMBROLT_CLI OUT_DIR
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import { pathToFileURL } from "node:url";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");

const [pagePath, coreJs, cli, outDir] = process.argv.slice(2);
mkdirSync(outDir, { recursive: true });
const pageUrl = pathToFileURL(pagePath).href;

const ZembroltCore = require(coreJs);
const tableCore = await ZembroltCore({ wasmBinary: readFileSync(coreJs.replace(/\.js$/, ".wasm")) });
const tableSize = tableCore._zb_control_table();
const table = JSON.parse(new TextDecoder().decode(
  tableCore.HEAPU8.slice(tableCore._zb_handed_back(), tableCore._zb_handed_back() + tableSize)));
const named = Object.fromEntries(table.controls.map((c) => [c.name, c]));
const byAccessible = (name) => table.controls.find((c) => c.accessibleName === name);

const run = (args, input) => execFileSync(cli, args, { input, maxBuffer: 1 << 30, stdio: ["pipe", "pipe", "pipe"] });
const cliText = (...args) => run(args).toString("utf8").replace(/\n$/, "");

let failures = 0;
function check(ok, what) {
  if (ok) {
    console.log(`ok: ${what}`);
  } else {
    failures++;
    console.error(`FAIL: ${what}`);
  }
}
const sameText = (got, want, what) =>
  check(got === want, want.length > 200 ? `${what} (${want.length} characters)` : `${what}: ${JSON.stringify(got)}`);

const browser = await chromium.launch({
  executablePath: process.env.ZEMBROLT_CHROMIUM || "/usr/bin/chromium",
  args: ["--no-sandbox", "--disable-gpu", "--allow-file-access-from-files"],
});
const context = await browser.newContext({ viewport: { width: 1100, height: 800 }, acceptDownloads: true });
await context.grantPermissions(["clipboard-read", "clipboard-write"]);

// Whatever the page asks for, and every error it meets.
const requests = [];
const errors = [];
const opened = [];
context.on("page", (tab) => {
  tab.on("request", (r) => requests.push({ tab, url: r.url() }));
  tab.on("pageerror", (e) => errors.push(`${e.message}`));
  tab.on("console", (m) => m.type() === "error" && errors.push(m.text()));
});
// A tab the page opens is the user's own; here its address is noted, and
// nothing is fetched for it.
await context.route(/^https?:/, (route) => {
  opened.push(route.request().url());
  return route.abort();
});

async function openPage(query = "") {
  const page = await context.newPage();
  const started = Date.now();
  await page.goto(pageUrl + query);
  await page.waitForSelector("html[data-ready=true]", { timeout: 20000 });
  return { page, readyMs: Date.now() - started };
}

const control = (page, name) => page.locator(`[data-name="${name}"]`);
// The converter's run ended: its result is there, or it said why not.
const converterDone = (page) => page.waitForFunction(() => {
  const m = document.getElementById("converter-message");
  return m.textContent.startsWith("完成") || m.classList.contains("error");
}, null, { timeout: 120000 });
// A typed text converted, read in the given encoding; the output as the
// chosen view shows it.
async function convertTyped(page, operation, text, encoding, view) {
  await page.selectOption("#operation", operation);
  await page.fill("#input", text);
  await page.selectOption("#input-encoding", encoding);
  await page.selectOption("#output-view", view);
  await page.click("#convert");
  await converterDone(page);
  await page.waitForSelector(`#output[data-view=${view}]`);
  return page.inputValue("#output");
}
const focusedName = (page) => page.evaluate(() => document.activeElement?.dataset?.name || document.activeElement?.id || "");
const clipboard = (page) => page.evaluate(() => navigator.clipboard.readText());
const codeBox = table.controls.find((c) => c.kind === "edit" && c.height > 40).name;

// --- the window: names, places, first texts ---------------------------------
{
  const { page, readyMs } = await openPage();
  console.log(`page: ready ${readyMs} ms after it was asked for`);
  const roles = { button: "button", edit: "textbox", radio: "radio", picture: "img" };
  const origin = await page.locator("#window").boundingBox();
  for (const c of table.controls) {
    // A caption is found by its place in the table and must show its text.
    const found = c.kind === "label"
      ? control(page, c.name).filter({ hasText: c.accessibleName })
      : page.getByRole(roles[c.kind], { name: c.accessibleName, exact: true });
    const box = (await found.count()) ? await found.boundingBox() : null;
    const place = box && c.kind !== "radio" && [box.x - origin.x, box.y - origin.y, box.width, box.height].map(Math.round);
    check(box && (c.kind === "radio" || `${place}` === `${[c.left, c.top, c.width, c.height]}`),
      `${c.name} (${c.kind}) found as "${c.accessibleName}"${place ? ` at ${place}` : ""}`);
  }
  sameText(await control(page, named[table.hoverBox].name).inputValue(), named[table.hoverBox].text, "the hover box's hint");
  check(await control(page, table.firstStyle).isChecked(), "style 1 checked at the start");
  await page.screenshot({ path: join(outDir, "page-desktop.png") });

  // Generate and copy, texts code page 936 lacks among them.
  const account = "我们 𪚥 한국", hover = "欢迎👍🏽光临 <b>&";
  await page.getByRole("textbox", { name: byAccessible("淘宝旺旺").accessibleName }).fill(account);
  await page.getByRole("textbox", { name: "图片提示" }).fill(hover);
  await page.getByRole("radio", { name: "风格二" }).check();
  await page.getByRole("button", { name: "生成网页代码" }).click();
  const web = cliText("web", "--account", account, "--hover", hover, "--style", "2");
  sameText(await control(page, codeBox).inputValue(), web, "web code as the command line makes it");
  await page.getByRole("button", { name: "复制代码" }).click();
  sameText(await clipboard(page), web, "复制代码 puts it on the clipboard");
  check(await page.evaluate((n) => {
    const box = document.querySelector(`[data-name="${n}"]`);
    return document.activeElement === box && box.selectionStart === 0 && box.selectionEnd === box.value.length;
  }, codeBox), "and selects the whole code box");
  await page.getByRole("button", { name: "生成论坛代码" }).click();
  sameText(await control(page, codeBox).inputValue(), cliText("forum", "--account", account), "forum code");

  // 聊 opens the chat address in a new tab.
  const popup = context.waitForEvent("page");
  await page.getByRole("button", { name: "聊" }).click();
  const tab = await popup;
  await tab.waitForLoadState("domcontentloaded").catch(() => {});
  const chat = cliText("chat", "--account", account);
  check(opened.includes(chat), `聊 opened ${chat}`);
  check(await tab.evaluate(() => window.opener === null), "the chat tab has no way back to the page (noopener)");
  await tab.close();

  // An empty account: the notice, which goes by itself after 5 s.
  await page.getByRole("textbox", { name: "淘宝旺旺" }).fill("");
  await page.getByRole("button", { name: "生成网页代码" }).click();
  const alert = page.getByRole("alert").filter({ hasText: "请输入旺旺号码" });
  await alert.waitFor({ state: "visible", timeout: 3000 });
  const shown = Date.now();
  check(true, "the notice 请输入旺旺号码 shows as an alert");
  await alert.waitFor({ state: "hidden", timeout: 10000 });
  const openMs = Date.now() - shown;
  check(openMs >= 4500, `the notice went by itself after ${openMs} ms`);
  sameText(await control(page, codeBox).inputValue(), cliText("forum", "--account", account), "the code box kept its text");

  // An account whose chat address is longer than the desktop's shell takes.
  await page.getByRole("textbox", { name: "淘宝旺旺" }).fill("a".repeat(1200));
  const before = opened.length;
  await page.getByRole("button", { name: "聊" }).click();
  await page.getByRole("alert").filter({ hasText: "旺旺号码太长" }).waitFor({ state: "visible", timeout: 3000 });
  check(opened.length === before, "聊 with a 1,200-character account: the notice, nothing opened");
  await page.keyboard.press("Escape");
  await page.close();
}

// --- the keyboard only ---------------------------------------------------------
{
  const { page } = await openPage();
  const key = async (...keys) => {
    for (const k of keys) await page.keyboard.press(k);
  };
  // The first Tab enters the window on style 1; Down checks style 2.
  await key("Tab");
  sameText(await focusedName(page), table.firstStyle, "the first Tab lands on style 1");
  await key("ArrowDown", "Tab");
  const account = "kb user 01", hover = "tabbed";
  await page.keyboard.type(account);
  await key("Enter", "Tab");
  await page.keyboard.type(hover);
  await key("Tab", "Tab", "Enter", "Space");
  const web = cliText("web", "--account", account, "--hover", hover, "--style", "2");
  sameText(await control(page, codeBox).inputValue(), web, "keyboard: style by arrow, boxes by Tab, web code by Space");
  await key("Tab", "Shift+Tab", "Tab", "Tab", "Space");
  sameText(await clipboard(page), web, "keyboard: Shift+Tab and Tab to 复制代码, Space copies");
  const popup = context.waitForEvent("page");
  await key("Tab", "Tab", "Tab", "Tab", "Space");
  await (await popup).close();
  const chat = cliText("chat", "--account", account);
  check(opened.at(-1) === chat, "keyboard: four Tabs on from the code box is 聊, and Space opens the chat");
  await key("Tab");
  sameText(await focusedName(page), "service", "Tab past the window's last control goes on to the rest of the page");
  await page.close();
}

// --- the service profile: from the address, kept across visits ----------------
{
  const { page } = await openPage("?service=alicdn&site=cnalichn");
  const account = "店铺 😀";
  await page.getByRole("textbox", { name: "淘宝旺旺" }).fill(account);
  await page.getByRole("button", { name: "生成论坛代码" }).click();
  sameText(await control(page, codeBox).inputValue(),
    cliText("forum", "--account", account, "--service", "alicdn", "--site", "cnalichn"), "?service=alicdn&site=cnalichn");
  await page.selectOption("#service", "alicdn");
  await page.selectOption("#site", "cntaobao");
  await page.close();
  const again = (await openPage()).page;
  sameText(`${await again.inputValue("#service")}/${await again.inputValue("#site")}`, "alicdn/cntaobao",
    "the chosen profile is there on the next visit");
  await again.getByRole("textbox", { name: "淘宝旺旺" }).fill(account);
  await again.getByRole("button", { name: "生成论坛代码" }).click();
  sameText(await control(again, codeBox).inputValue(),
    cliText("forum", "--account", account, "--service", "alicdn", "--site", "cntaobao"), "and the snippets name it");
  await again.selectOption("#service", "classic");
  await again.close();
}

// --- a phone -------------------------------------------------------------------
{
  const phone = await browser.newContext({ viewport: { width: 360, height: 740 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  phone.on("page", (tab) => {
    tab.on("request", (r) => requests.push({ tab, url: r.url() }));
    tab.on("pageerror", (e) => errors.push(`${e.message}`));
  });
  const page = await phone.newPage();
  await page.goto(pageUrl);
  await page.waitForSelector("html[data-ready=true]");
  const width = await page.evaluate(() => document.documentElement.scrollWidth);
  check(width <= 360, `360 px phone: the page is ${width} px wide, no sideways scrolling`);
  const small = await page.evaluate(() => [...document.querySelectorAll(
    "#window button, #window input:not([type=radio]), #window textarea, #window label.radio, #converter-panel button, #converter-panel select")]
    .map((el) => [el.dataset.name || el.id || el.textContent, el.getBoundingClientRect()])
    .filter(([, r]) => r.width > 0 && (r.height < 44 || r.width < 44)).map(([n, r]) => `${n} ${Math.round(r.width)}×${Math.round(r.height)}`));
  check(small.length === 0, `360 px phone: every touch target at least 44 px${small.length ? ` (not: ${small.join(", ")})` : ""}`);
  await page.screenshot({ path: join(outDir, "page-phone.png") });
  await page.screenshot({ path: join(outDir, "page-phone-whole.png"), fullPage: true });
  await phone.close();
}

// --- the converter and the batch, in the worker ----------------------------------
{
  const { page } = await openPage();
  // Every value the bar takes, from a message cleared of the last run's.
  const watchProgress = () => page.evaluate(() => {
    const message = document.getElementById("converter-message");
    message.textContent = "";
    message.classList.remove("error");
    window.progressSeen = new Set();
    const bar = document.getElementById("progress");
    new MutationObserver(() => {
      if (bar.hasAttribute("value")) window.progressSeen.add(bar.value.toFixed(3));
    }).observe(bar, { attributes: true, attributeFilter: ["value"] });
  });
  const finished = () => page.evaluate(() => {
    const m = document.getElementById("converter-message");
    return m.textContent.startsWith("完成") || m.classList.contains("error");
  });
  // The page answers while the worker works: a round trip into the page,
  // timed, until the run is done.
  const answering = async () => {
    let slowest = 0;
    const deadline = Date.now() + 120000;
    while (!(await finished()) && Date.now() < deadline) {
      const t = Date.now();
      await page.evaluate(() => document.getElementById("operation").value);
      slowest = Math.max(slowest, Date.now() - t);
      await page.waitForTimeout(20);
    }
    return slowest;
  };
  const download = async () => {
    if (await page.evaluate(() => document.getElementById("converter-message").classList.contains("error")))
      return Buffer.from(`failed: ${await page.textContent("#converter-message")}`);
    const [file] = await Promise.all([page.waitForEvent("download"), page.click("#download")]);
    return readFileSync(await file.path());
  };

  // A 10 MB file, percent-encoded a piece at a time.
  const mixed = Buffer.from("中文 mixed ASCII text, 繁體 and 𪚥; ".repeat(260000)).subarray(0, 10 * 1024 * 1024);
  const gbk = run(["conv", "Utf8ToGbk"], mixed);
  await page.selectOption("#operation", "UrlEncode");
  await page.setInputFiles("#file", { name: "ten.txt", mimeType: "text/plain", buffer: gbk });
  await watchProgress();
  const started = Date.now();
  await page.click("#convert");
  const slowest = await answering();
  await converterDone(page);
  const seconds = (Date.now() - started) / 1000;
  const seen = await page.evaluate(() => [...window.progressSeen]);
  check(seen.length >= 3, `10 MB UrlEncode: the progress bar moved (${seen.length} places)`);
  check(slowest < 500, `10 MB UrlEncode: the page answered meanwhile (slowest round trip ${slowest} ms)`);
  const urlEncoded = await download();
  check(urlEncoded.equals(run(["conv", "UrlEncode"], gbk)), `10 MB UrlEncode in ${seconds.toFixed(2)} s: the download holds the command line's bytes`);
  console.log(`page: converter: UrlEncode of ${gbk.length} bytes in ${seconds.toFixed(2)} s`);

  // Bytes the browser decodes by name: windows-1252's 80 is the euro sign.
  await page.selectOption("#operation", "DecodeWithCharset");
  await page.fill("#argument", "windows-1252");
  await page.setInputFiles("#file", { name: "euro.bin", mimeType: "application/octet-stream", buffer: Buffer.from([0x80, 0x41]) });
  await page.click("#convert");
  await converterDone(page);
  await page.selectOption("#output-view", "hex");
  await page.waitForSelector("#output[data-view=hex]");
  sameText(await page.inputValue("#output"), run(["conv", "DecodeWithCharset", "windows-1252"], Buffer.from([0x80, 0x41])).toString("hex").replace(/(..)(?!$)/g, "$1 "),
    "DecodeWithCharset windows-1252 in Chromium: the command line's bytes");

  // Typed text read as GBK, shown as GBK text.
  sameText(await convertTyped(page, "TraditionalToSimplified", "繁體中文", "gbk", "gbk"),
    new TextDecoder("gbk").decode(run(["conv", "TraditionalToSimplified"], run(["conv", "Utf8ToGbk"], Buffer.from("繁體中文")))),
    "typed text as GBK through TraditionalToSimplified, shown as GBK");

  // A refusal is said in the page.
  await page.selectOption("#operation", "CodeToChar");
  await page.fill("#argument", "notanumber");
  await page.click("#convert");
  await page.waitForSelector("#converter-message.error");
  check(true, `CodeToChar notanumber: "${await page.textContent("#converter-message")}"`);

  // Cancel ends a long run; the page goes on converting afterwards.
  await page.selectOption("#operation", "SimplifiedToTraditional");
  await page.setInputFiles("#file", { name: "long.txt", mimeType: "text/plain", buffer: gbk.subarray(0, 4 << 20) });
  await watchProgress();
  await page.click("#convert");
  await page.waitForSelector("#cancel:not([hidden])");
  await page.click("#cancel");
  sameText(`${await page.textContent("#converter-message")} ${await page.isHidden("#progress")}`, "已取消 true",
    "Cancel ends the run and hides the bar");
  await page.setInputFiles("#file", []);
  sameText(await convertTyped(page, "Base64Encode", "再来", "utf-8", "utf-8"),
    run(["conv", "Base64Encode"], Buffer.from("再来")).toString(),
    "after Cancel the next run works");

  // 100,000 accounts made into web codes.
  const accounts = Array.from({ length: 100000 }, (_, i) => (i % 7 ? `shop${i}` : `店铺${i}😀`)).join("\n") + "\n";
  await page.getByRole("textbox", { name: "图片提示" }).fill("欢迎光临");
  await page.selectOption("#batch-kind", "0");
  await watchProgress();
  const batchStarted = Date.now();
  await page.setInputFiles("#batch-file", { name: "accounts.txt", mimeType: "text/plain", buffer: Buffer.from(accounts) });
  const batchSlowest = await answering();
  await converterDone(page);
  const batchSeconds = (Date.now() - batchStarted) / 1000;
  const batchSeen = await page.evaluate(() => [...window.progressSeen]);
  console.log(`page: batch: ${await page.textContent("#converter-message")}`);
  check(batchSeen.length >= 3, `100,000 accounts: the progress bar moved (${batchSeen.length} places)`);
  check(batchSlowest < 500, `100,000 accounts: the page answered meanwhile (slowest round trip ${batchSlowest} ms)`);
  const batch = await download();
  const batchFile = join(outDir, "accounts.txt");
  writeFileSync(batchFile, accounts);
  check(batch.equals(run(["web", "--accounts-file", batchFile, "--hover", "欢迎光临", "--style", "1"])),
    `100,000 accounts in ${batchSeconds.toFixed(2)} s: the command line's snippets`);
  await page.screenshot({ path: join(outDir, "page-converter.png"), fullPage: true });
  await page.close();
}

{
  // A browser that will not hand a compiled module to a worker: the worker
  // is given the module's bytes and compiles its own.
  const { page } = await openPage();
  await page.evaluate(() => {
    const post = Worker.prototype.postMessage;
    Worker.prototype.postMessage = function (message, transfer) {
      if (message && message.module) throw new DOMException("modules stay here", "DataCloneError");
      return post.call(this, message, transfer);
    };
  });
  sameText(await convertTyped(page, "Utf8ToGbk", "欢迎光临𪚥", "utf-8", "hex"),
    run(["conv", "Utf8ToGbk"], Buffer.from("欢迎光临𪚥")).toString("hex").replace(/(..)(?!$)/g, "$1 "),
    "a worker handed the module's bytes instead of the module converts as the command line");
  await page.close();
}

const ownRequests = requests.filter(({ url }) => !/^(file|data|blob):/.test(url) && !opened.includes(url));
check(ownRequests.length === 0, `no request left the page${ownRequests.length ? `: ${ownRequests.map((r) => r.url).join(", ")}` : ""}`);
check(errors.length === 0, `no script error${errors.length ? `: ${errors.join(" | ")}` : ""}`);
await browser.close();
console.log(failures ? `page_test: ${failures} failed` : "page_test: passed");
process.exit(failures ? 1 : 0);
