// The page in Debian's headless Chromium, opened from file:// as a user
// opens the downloaded file: the window's controls by their accessible
// names and places, generate and copy beside the command line, the notice,
// chat, the keyboard-only run, a phone's width, a dark desktop and 200 %
// zoom, the service profile kept, the converter and the batch through the
// worker, typed texts through every operation beside the command line given
// the operand's bytes, the characters GBK lacks named before a run, files read
// in the encoding they are valid in, Enter on every button, the preview, the
// page without WebAssembly or JavaScript, and that the page makes no request
// and no script error throughout. Screenshots go to OUT_DIR.
//
//     node page_test.mjs PAGE_HTML CORE_JS ZEMBROLT_CLI OUT_DIR
import { execFileSync } from "node:child_process";
import { mkdirSync, readFileSync, truncateSync, unlinkSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const require = createRequire(import.meta.url);
const { chromium } = require("playwright-core");

const [pagePath, coreJs, cli, outDir] = process.argv.slice(2);
const pictureDir = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "assets");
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
const converterDone = (page, panel = "") => page.waitForFunction((panel) => {
  const m = document.getElementById(panel ? `${panel}message` : "converter-message");
  return m.textContent.startsWith("完成") || m.classList.contains("error");
}, panel, { timeout: 120000 });
// A typed text converted; the output as the chosen view shows it.
async function convertTyped(page, operation, text, view) {
  await page.selectOption("#operation", operation);
  await page.fill("#input", text);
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
    // Buttons of one row stand on one line.
    const top = c.kind !== "button" ? c.top
      : Math.min(...table.controls.filter((b) => b.kind === "button" && Math.abs(b.top - c.top) <= 4).map((b) => b.top));
    check(box && (c.kind === "radio" || `${place}` === `${[c.left, top, c.width, c.height]}`),
      `${c.name} (${c.kind}) found as "${c.accessibleName}"${place ? ` at ${place}` : ""}`);
  }
  sameText(await control(page, named[table.hoverBox].name).inputValue(), named[table.hoverBox].text, "the hover box's hint");
  check(await control(page, table.firstStyle).isChecked(), "style 1 checked at the start");
  await page.screenshot({ path: join(outDir, "page-desktop.png") });
  check(await page.evaluate((n) => {
    const box = document.querySelector(`[data-name="${n}"]`);
    return box.scrollWidth <= box.clientWidth;
  }, table.hoverBox), "the hover box shows its default text whole");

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
  // Typed over between two copies: each copy takes the box as it stands,
  // combining marks, joined emoji and an unpaired surrogate (the clipboard
  // gets U+FFFD for it) among it, and selects all of it.
  const selectsAll = (n) => page.evaluate((name) => {
    const box = document.querySelector(`[data-name="${name}"]`);
    return box.selectionStart === 0 && box.selectionEnd === box.value.length;
  }, n);
  const typed = "cafe\u0301 👩‍💻 한국 𪚥\n<a>";
  await control(page, codeBox).fill(typed);
  await page.getByRole("button", { name: "复制代码" }).click();
  sameText(await clipboard(page), typed, "a copy after typing takes the typed text");
  check(await selectsAll(codeBox), "and selects all of it");
  await page.evaluate(([n, t]) => { document.querySelector(`[data-name="${n}"]`).value = t; }, [codeBox, "a\uD800b😀"]);
  await page.getByRole("button", { name: "复制代码" }).click();
  sameText(await clipboard(page), "a\uFFFDb😀", "an unpaired surrogate is copied as U+FFFD");
  check(await selectsAll(codeBox), "and the box is selected whole, the surrogate counted as one unit");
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

// --- a dark desktop, and 200 % zoom (half the CSS width at twice the pixels) ------
for (const [name, options] of [["page-dark.png", { viewport: { width: 1100, height: 800 }, colorScheme: "dark" }],
  ["page-zoom200.png", { viewport: { width: 550, height: 800 }, deviceScaleFactor: 2 }]]) {
  const shot = await browser.newContext(options);
  const page = await shot.newPage();
  await page.goto(pageUrl);
  await page.waitForSelector("html[data-ready=true]");
  if (options.colorScheme === "dark") {
    const background = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    check(background === "rgb(30, 31, 34)", `a dark desktop gets the dark page (${background})`);
  } else {
    const width = await page.evaluate(() => document.documentElement.scrollWidth);
    check(width <= 550, `200 %: the page is ${width} px wide, no sideways scrolling`);
  }
  await page.screenshot({ path: join(outDir, name), fullPage: true });
  await shot.close();
}

// --- the converter and the batch, in the worker ----------------------------------
{
  const { page } = await openPage();
  // Every value the bar takes, from a message cleared of the last run's.
  const watchProgress = (panel = "") => page.evaluate((panel) => {
    const message = document.getElementById(panel ? `${panel}message` : "converter-message");
    message.textContent = "";
    message.classList.remove("error");
    window.progressSeen = new Set();
    const bar = document.getElementById(`${panel}progress`);
    new MutationObserver(() => {
      if (bar.hasAttribute("value")) window.progressSeen.add(bar.value.toFixed(3));
    }).observe(bar, { attributes: true, attributeFilter: ["value"] });
  }, panel);
  const finished = (panel = "") => page.evaluate((panel) => {
    const m = document.getElementById(panel ? `${panel}message` : "converter-message");
    return m.textContent.startsWith("完成") || m.classList.contains("error");
  }, panel);
  // The page answers while the worker works: a round trip into the page,
  // timed, until the run is done.
  const answering = async (panel = "") => {
    let slowest = 0;
    const deadline = Date.now() + 120000;
    while (!(await finished(panel)) && Date.now() < deadline) {
      const t = Date.now();
      await page.evaluate(() => document.getElementById("operation").value);
      slowest = Math.max(slowest, Date.now() - t);
      await page.waitForTimeout(20);
    }
    return slowest;
  };
  const download = async (panel = "") => {
    const message = panel ? `#${panel}message` : "#converter-message";
    if (await page.evaluate((m) => document.querySelector(m).classList.contains("error"), message))
      return Buffer.from(`failed: ${await page.textContent(message)}`);
    const [file] = await Promise.all([page.waitForEvent("download"), page.click(`#${panel}download`)]);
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

  // Base64 read from the file a piece at a time: the pieces join into the
  // whole's encoding, the last one padded.
  const odd = mixed.subarray(0, 10 * 1024 * 1024 + 1);
  await page.selectOption("#operation", "Base64Encode");
  await page.setInputFiles("#file", { name: "odd.bin", mimeType: "application/octet-stream", buffer: odd });
  await page.click("#convert");
  await converterDone(page);
  check((await download()).equals(run(["conv", "Base64Encode"], odd)), "Base64Encode of a file of 10 MB and 1 byte, a piece at a time: the command line's bytes");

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
  await page.click("#file-remove");

  // Typed text, as GBK text to the operation, shown from GBK.
  sameText(await convertTyped(page, "TraditionalToSimplified", "繁體中文", "text"),
    new TextDecoder("gbk").decode(run(["conv", "TraditionalToSimplified"], run(["conv", "Utf8ToGbk"], Buffer.from("繁體中文")))),
    "typed text through TraditionalToSimplified");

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
  await page.click("#file-remove");
  sameText(await convertTyped(page, "Base64Encode", "再来", "text"),
    run(["conv", "Base64Encode"], Buffer.from("再来")).toString(),
    "after Cancel the next run works");

  // 100,000 accounts made into web codes.
  const accounts = Array.from({ length: 100000 }, (_, i) => (i % 7 ? `shop${i}` : `店铺${i}😀`)).join("\n") + "\n";
  await page.getByRole("textbox", { name: "图片提示" }).fill("欢迎光临");
  await page.selectOption("#batch-kind", "0");
  await watchProgress("batch-");
  const batchStarted = Date.now();
  await page.setInputFiles("#batch-file", { name: "accounts.txt", mimeType: "text/plain", buffer: Buffer.from(accounts) });
  const batchSlowest = await answering("batch-");
  await converterDone(page, "batch-");
  const batchSeconds = (Date.now() - batchStarted) / 1000;
  const batchSeen = await page.evaluate(() => [...window.progressSeen]);
  console.log(`page: batch: ${await page.textContent("#batch-message")}`);
  check(batchSeen.length >= 3, `100,000 accounts: the progress bar moved (${batchSeen.length} places)`);
  check(batchSlowest < 500, `100,000 accounts: the page answered meanwhile (slowest round trip ${batchSlowest} ms)`);
  const batch = await download("batch-");
  const batchFile = join(outDir, "accounts.txt");
  writeFileSync(batchFile, accounts);
  check(batch.equals(run(["web", "--accounts-file", batchFile, "--hover", "欢迎光临", "--style", "1"])),
    `100,000 accounts in ${batchSeconds.toFixed(2)} s: the command line's snippets`);
  await page.screenshot({ path: join(outDir, "page-converter.png"), fullPage: true });
  await page.close();
}

// --- the converter: typed text is characters ------------------------------------
{
  const { page } = await openPage();
  const operations = await page.evaluate(() => [...document.querySelectorAll("#operation option")].map((o) => o.value));
  const info = await page.evaluate(() => operationInfo);
  check(operations.length === 28, `the converter lists 28 operations (Destroy and Copy act on the converter itself): ${operations.length}`);
  // Listed by what they do, grouped, each group in slot order; a twin says
  // which operation it repeats.
  const listed = await page.evaluate(() => [...document.querySelectorAll("#operation optgroup")].map((g) =>
    [g.label, [...g.children].map((o) => o.textContent)]));
  const operationsSize = tableCore._zb_operations();
  const slots = JSON.parse(new TextDecoder().decode(tableCore.HEAPU8.slice(tableCore._zb_handed_back(),
    tableCore._zb_handed_back() + operationsSize))).map((o) => o.name);
  const inSlotOrder = listed.every(([, names]) => names.map((n) => slots.findIndex((s) => n.includes(`　${s}`)))
    .every((slot, i, all) => slot > 0 && (i === 0 || slot > all[i - 1])));
  const twins = listed.flatMap(([, names]) => names).filter((n) => /同 [A-Za-z0-9]+$/.test(n));
  check(listed.length >= 5 && inSlotOrder && twins.length === 6,
    `operations in ${listed.length} groups (${listed.map(([g]) => g).join("、")}), each in slot order; twins say so: ${twins.join(" / ")}`);
  // The operand bytes the command line is given: the text with CR LF line
  // breaks, in the encoding the operation reads.
  const gbkOf = (text) => run(["conv", "Utf8ToGbk"], Buffer.from(text));
  const operand = (reads, text) => {
    const t = text.replace(/\n/g, "\r\n");
    if (reads === "gbk") return gbkOf(t);
    if (reads === "utf-16le") return Buffer.from(t, "utf16le");
    if (reads === "none") return Buffer.alloc(0);
    return Buffer.from(t);
  };
  // The result as the page shows it: decoded from the encoding it is in,
  // without the zero that ends a UTF-8 or UTF-16 result (by the browser's
  // decoder, which Node's GBK decoder does not match on broken bytes).
  const shown = (gives, bytes) => {
    let encoding = gives === "number" ? "utf-8" : gives;
    if (gives === "bytes") {
      try {
        new TextDecoder("utf-8", { fatal: true }).decode(bytes);
        encoding = "utf-8";
      } catch {
        encoding = "gbk";
      }
    }
    const zero = encoding === "utf-16le" ? 2 : 1;
    if (bytes.length >= zero && bytes.subarray(bytes.length - zero).every((b) => b === 0)) bytes = bytes.subarray(0, bytes.length - zero);
    return page.evaluate(([e, b]) => new TextDecoder(e).decode(Uint8Array.from(b)).replace(/\r\n?/g, "\n"), [encoding, [...bytes]]);
  };
  const arguments_ = { DecodeWithCharset: ["utf-8"], CodeToChar: ["65"], KeyCodeToName: ["13"], VirtualKeyToName: ["13"] };
  const base64 = Buffer.from(Array.from({ length: 192 }, (_, i) => (i * 37) & 255)).toString("base64").replace(/.{76}/g, "$&\n");
  const texts = ["我们", "简体中文", "繁體中文，第一行\n第二行", "中", "回车键", "A", "5Lit5paH\n", "%E6%88%91%E4%BB%AC", base64, ""];
  let compared = 0;
  const wrong = [];
  for (const op of operations) {
    await page.selectOption("#operation", op);
    for (const [i, text] of texts.entries()) {
      const reads = info[op].reads;
      if (reads === "none" && i > 0) break;
      const args = arguments_[op] || [];
      if (args.length) await page.fill("#argument", args[0]);
      if (reads !== "none") await page.fill("#input", text);
      const got = await page.evaluate(async () => {
        const m = document.getElementById("converter-message");
        m.textContent = "";
        document.getElementById("convert").click();
        for (let t = 0; t < 2000; ++t) {
          if (m.textContent.startsWith("完成") || m.classList.contains("error") || !document.getElementById("faults").hidden) break;
          await new Promise((r) => setTimeout(r, 10));
        }
        await new Promise((r) => setTimeout(r, 0));
        for (let t = 0; t < 200 && m.textContent.startsWith("完成") && !document.getElementById("output").dataset.view; ++t)
          await new Promise((r) => setTimeout(r, 10));
        return m.classList.contains("error") ? `error: ${m.textContent}` : document.getElementById("output").value;
      });
      let want;
      try {
        want = await shown(info[op].gives, run(["conv", op, ...args], operand(reads, text)));
      } catch (e) {
        want = `error: ${e.stderr}`;
      }
      compared++;
      if (got !== want && !(got.startsWith("error") && want.startsWith("error"))) {
        const at = [...got].findIndex((c, i) => c !== [...want][i]);
        wrong.push(`${op} ${JSON.stringify(text.slice(0, 20))}: from character ${at}, page ${JSON.stringify([...got].slice(at, at + 20).join(""))}, ` +
          `command line ${JSON.stringify([...want].slice(at, at + 20).join(""))}`);
      }
    }
  }
  check(wrong.length === 0, `typed texts × every operation: the page shows what the command line gives the operand bytes (${compared} compared)${wrong.length ? `\n  ${wrong.join("\n  ")}` : ""}`);
  await page.close();
}

// --- the converter: what a person types, the files they choose -----------------
{
  const { page } = await openPage();
  const typed = async (operation, text) => {
    await page.selectOption("#operation", operation);
    await page.fill("#input", text);
    await page.evaluate(() => { document.getElementById("converter-message").textContent = ""; });
    await page.click("#convert");
    await page.waitForFunction(() => {
      const m = document.getElementById("converter-message");
      return m.textContent.startsWith("完成") || m.classList.contains("error") || !document.getElementById("faults").hidden;
    });
  };
  const shownText = async () => {
    await page.waitForSelector("#output[data-view]");
    return page.inputValue("#output");
  };
  sameText(await page.inputValue("#operation"), "UrlEncodeUtf8", "the first operation is UrlEncodeUtf8");
  await typed("UrlEncodeUtf8", "我们");
  sameText(await shownText(), "%E6%88%91%E4%BB%AC", "我们 typed, 网址编码（UTF-8）");
  await typed("SimplifiedToTraditional", "简体中文");
  sameText(await shownText(), "簡體中文", "简体中文 typed, 简体 → 繁体");
  await typed("Base64Decode", "5Lit5paH\n");
  sameText(await shownText(), "中文", "Base64 of 中文 pasted with a line break after it, decoded");
  const bytes192 = Buffer.from(Array.from({ length: 192 }, (_, i) => (i * 53 + 7) & 255));
  await typed("Base64Decode", bytes192.toString("base64").replace(/.{76}/g, "$&\n"));
  await page.selectOption("#output-view", "hex");
  sameText(await shownText(), bytes192.toString("hex").replace(/(..)(?!$)/g, "$1 "), "76-column Base64 of 192 bytes decodes to those 192 bytes");
  await page.selectOption("#output-view", "text");

  // A character GBK lacks: named, where it is, before anything runs.
  await typed("SimplifiedToTraditional", "表情\n好👍了");
  const question = await page.textContent("#faults");
  check(await page.isVisible("#faults") && question.includes("👍") && question.includes("第 2 行第 2 个字"),
    `👍 typed for 简体 → 繁体: named before the run: ${question.trim().slice(0, 80)}`);
  await page.click("#faults-stop");
  sameText(`${await page.textContent("#converter-message")}|${await page.inputValue("#output")}`, "没有转换|", "不转换 converts nothing");
  await page.click("#convert");
  await page.waitForSelector("#faults:not([hidden])");
  await page.click("#faults-go-on");
  await converterDone(page);
  sameText(await shownText(), "表情\n好?了", "仍然转换 goes on, the character as ?");

  // Files stay bytes, read in the encoding the page proposes.
  const utf8File = Buffer.from("简体中文\n第二行\n");
  await page.selectOption("#operation", "SimplifiedToTraditional");
  await page.setInputFiles("#file", { name: "utf8.txt", mimeType: "text/plain", buffer: utf8File });
  await page.waitForFunction(() => document.getElementById("file-proposal").textContent !== "");
  sameText(await page.inputValue("#file-encoding"), "utf-8", "a UTF-8 file: the page proposes UTF-8");
  check(await page.isDisabled("#input"), "with a file chosen the text box waits (nothing typed is converted in its place)");
  await page.click("#convert");
  await converterDone(page);
  sameText(await shownText(), "簡體中文\n第二行\n", "a UTF-8 file through 简体 → 繁体");
  const gbkFile = run(["conv", "Utf8ToGbk"], Buffer.from("这是 GBK 文件"));
  await page.selectOption("#operation", "Utf8ToGbk");
  await page.setInputFiles("#file", { name: "gbk.txt", mimeType: "text/plain", buffer: gbkFile });
  await page.waitForFunction(() => document.getElementById("file-proposal").textContent !== "");
  sameText(await page.inputValue("#file-encoding"), "gbk", "a GBK file: the page proposes GBK");
  await page.click("#convert");
  await converterDone(page);
  sameText(await shownText(), "这是 GBK 文件", "a GBK file through UTF-8 → GBK, read as GBK");
  await page.selectOption("#file-encoding", "utf-8");
  await page.click("#convert");
  await page.waitForSelector("#faults:not([hidden])");
  check((await page.textContent("#faults")).includes("第 1 字节"), `the GBK file read as UTF-8: its bytes named before the run: ${(await page.textContent("#faults")).trim().slice(0, 70)}`);
  await page.click("#faults-stop");
  // The same file chosen again after it was removed is chosen again.
  await page.click("#file-remove");
  check(!(await page.isDisabled("#input")) && (await page.isHidden("#file-row")), "不用这个文件: back to typing");
  await page.setInputFiles("#file", { name: "gbk.txt", mimeType: "text/plain", buffer: gbkFile });
  await page.waitForSelector("#file-row:not([hidden])");
  check(true, "the same file chosen again is taken again");
  // Over the limit: the file's size and the limit, told apart.
  const large = join(outDir, "large.bin");
  writeFileSync(large, "");
  truncateSync(large, 128 * 1024 * 1024 + 1);
  await page.selectOption("#operation", "SimplifiedToTraditional");
  await page.setInputFiles("#file", large);
  await page.click("#convert");
  await page.waitForSelector("#converter-message.error");
  const limitSaid = await page.textContent("#converter-message");
  check(limitSaid.includes("134,217,729 字节") && limitSaid.includes("134,217,728 字节（128 MB）"),
    `a file 1 byte over the limit of an operation read whole: ${limitSaid}`);
  unlinkSync(large);
  // A zero byte is counted from 1.
  await page.selectOption("#operation", "UrlEncode");
  await page.setInputFiles("#file", { name: "zero.bin", mimeType: "application/octet-stream", buffer: Buffer.from("abc\0def") });
  await page.click("#convert");
  await page.waitForSelector("#converter-message.error");
  check((await page.textContent("#converter-message")).includes("第 4 字节"), `abc, zero, def: ${await page.textContent("#converter-message")}`);
  await page.click("#file-remove");

  // Enter on the converter's button runs it.
  await page.selectOption("#operation", "TraditionalToSimplified");
  await page.fill("#input", "繁體");
  await page.evaluate(() => { document.getElementById("converter-message").textContent = ""; });
  await page.focus("#convert");
  await page.keyboard.press("Enter");
  await converterDone(page);
  sameText(await shownText(), "繁体", "Enter on 转换 converts");
  await page.close();
}

// --- the generator: Enter, 聊 and 复制代码 with nothing, the preview --------------
{
  const { page } = await openPage();
  const account = page.getByRole("textbox", { name: "淘宝旺旺" });
  // 复制代码 before anything is generated leaves the clipboard as it was.
  await page.evaluate(() => navigator.clipboard.writeText("已有的内容"));
  await page.getByRole("button", { name: "复制代码" }).click();
  sameText(await clipboard(page), "已有的内容", "复制代码 with nothing generated keeps the clipboard");
  check((await page.textContent("#copy-status")).includes("还没有代码"), `and says so: ${await page.textContent("#copy-status")}`);
  // 聊 with an empty account says what is missing.
  await account.fill("");
  await page.getByRole("button", { name: "聊" }).click();
  await page.getByRole("alert").filter({ hasText: "请输入旺旺号码" }).waitFor({ state: "visible", timeout: 3000 });
  check(true, "聊 with an empty account: 请输入旺旺号码");
  await page.keyboard.press("Escape");
  // Enter on each button of the window.
  await account.fill("回车 user");
  await page.getByRole("button", { name: "生成网页代码" }).focus();
  await page.keyboard.press("Enter");
  const hoverNow = await page.getByRole("textbox", { name: "图片提示" }).inputValue();
  sameText(await control(page, codeBox).inputValue(), cliText("web", "--account", "回车 user", "--hover", hoverNow, "--style", "1"),
    "Enter on 生成网页代码 makes the web code");
  await page.getByRole("button", { name: "生成论坛代码" }).focus();
  await page.keyboard.press("Enter");
  sameText(await control(page, codeBox).inputValue(), cliText("forum", "--account", "回车 user"), "Enter on 生成论坛代码 makes the forum code");
  await page.getByRole("button", { name: "复制代码" }).focus();
  await page.keyboard.press("Enter");
  sameText(await clipboard(page), cliText("forum", "--account", "回车 user"), "Enter on 复制代码 copies");
  await page.getByRole("status").filter({ hasText: "已复制" }).waitFor({ timeout: 3000 });
  check(true, `a copy is announced: ${await page.textContent("#copy-status")}`);
  const popup = context.waitForEvent("page");
  await page.getByRole("button", { name: "聊" }).focus();
  await page.keyboard.press("Enter");
  await (await popup).close();
  check(opened.at(-1) === cliText("chat", "--account", "回车 user"), "Enter on 聊 opens the chat");

  // The preview: the chosen style's badge, the hover text as its tooltip,
  // the chat address beside it.
  for (const [style, radio] of [["1", "风格一"], ["2", "风格二"]]) {
    await page.getByRole("radio", { name: radio }).check();
    await page.getByRole("textbox", { name: "图片提示" }).fill(`提示 ${style} <&>`);
    await account.fill(`预览${style}`);
    await page.waitForFunction((s) => document.getElementById("preview-badge").title === `提示 ${s} <&>`, style);
    const [src, title] = await page.evaluate(() => [document.getElementById("preview-badge").getAttribute("src"), document.getElementById("preview-badge").title]);
    const want = `data:image/gif;base64,${readFileSync(join(pictureDir, `badge-style${style}-online.gif`)).toString("base64")}`;
    check(src === want && title === `提示 ${style} <&>`, `preview of style ${style}: its online badge, tooltip ${JSON.stringify(title)}`);
    sameText(await page.textContent("#preview-address"), cliText("chat", "--account", `预览${style}`), `preview of style ${style}: the chat address`);
  }
  // A long account's address is shown by its start; the preview follows the
  // account again after clicks that changed nothing.
  const long = "长".repeat(500);
  await account.fill(long);
  await page.getByRole("button", { name: "生成网页代码" }).click();
  await page.waitForFunction(() => document.getElementById("preview-address").textContent.endsWith("…"));
  const longAddress = cliText("chat", "--account", long);
  sameText(await page.textContent("#preview-address"), `${longAddress.slice(0, 300)}…`, "preview of a long account: the address's start");
  await account.fill("短");
  await page.waitForFunction(() => !document.getElementById("preview-address").textContent.endsWith("…"));
  sameText(await page.textContent("#preview-address"), cliText("chat", "--account", "短"), "preview after the long account: the new address");
  await page.getByRole("button", { name: "生成论坛代码" }).click();
  check(await page.isVisible("#code-note") && (await page.textContent("#code-note")).includes("风格二"),
    `forum code with style 2 and a hover text says what it leaves out: ${await page.textContent("#code-note")}`);
  await page.close();
}

// --- the batch in its own section: lines skipped and listed, a GBK list ----------
{
  const { page } = await openPage();
  const accounts = ["shop1", "", "店铺2", "\xff", "shop5"];
  const file = Buffer.concat([Buffer.from("shop1\n\n店铺2\n"), Buffer.from([0xff, 0x0a]), Buffer.from("shop5\n")]);
  const batchDone = () => page.waitForFunction(() => {
    const m = document.getElementById("batch-message");
    return m.textContent.startsWith("完成") || m.classList.contains("error");
  }, null, { timeout: 60000 });
  await page.selectOption("#batch-kind", "2");
  await page.setInputFiles("#batch-file", { name: "list.txt", mimeType: "text/plain", buffer: file });
  await batchDone();
  const skipped = await page.$$eval("#batch-skipped li", (items) => items.map((i) => i.textContent));
  check(skipped.length === 2 && skipped[0].startsWith("第 2 行") && skipped[1].startsWith("第 4 行") && skipped[1].includes("UTF-8"),
    `a list with an empty and a broken line: the other lines made, those listed: ${skipped.join(" / ")}`);
  const made = ["shop1", "店铺2", "shop5"].map((a) => cliText("chat", "--account", a)).join("\n") + "\n";
  sameText(await page.inputValue("#batch-output"), made, "the batch's snippets in its own section");
  sameText(await page.textContent("#converter-message"), "", "and nothing of it in the converter's");
  const gbkList = run(["conv", "Utf8ToGbk"], Buffer.from("店铺2\n旺旺3\n"));
  await page.selectOption("#batch-encoding", "gbk");
  await page.setInputFiles("#batch-file", { name: "gbk-list.txt", mimeType: "text/plain", buffer: gbkList });
  // The first list's 完成 may still stand: the second is done when its own
  // snippets are there, or when the wait gives up and the check below says so.
  const gbkMade = ["店铺2", "旺旺3"].map((a) => cliText("chat", "--account", a)).join("\n") + "\n";
  await page.waitForFunction((want) => document.getElementById("batch-output").value === want, gbkMade, { timeout: 60000 })
    .catch(() => {});
  await batchDone();
  sameText(await page.inputValue("#batch-output"), gbkMade, "a GBK list read as GBK");
  await page.close();
}

// --- no WebAssembly, no JavaScript --------------------------------------------------
{
  const jitless = await chromium.launch({
    executablePath: process.env.ZEMBROLT_CHROMIUM || "/usr/bin/chromium",
    args: ["--no-sandbox", "--disable-gpu", "--js-flags=--jitless"],
  });
  const page = await jitless.newPage();
  await page.goto(pageUrl);
  const failure = page.locator("#failure");
  await failure.waitFor({ state: "visible", timeout: 20000 });
  const said = await failure.textContent();
  check(said.includes("WebAssembly") && said.includes("桌面版"), `no WebAssembly (jitless): ${said.slice(0, 60)}…`);
  await page.screenshot({ path: join(outDir, "page-no-webassembly.png") });
  await jitless.close();
  const noScript = await browser.newContext({ javaScriptEnabled: false });
  const plain = await noScript.newPage();
  await plain.goto(pageUrl);
  const text = await plain.textContent("body");
  check(text.includes("没有开启 JavaScript") && text.includes("桌面版"), "no JavaScript: the page says why it cannot work");
  await noScript.close();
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
  sameText(await convertTyped(page, "Utf8ToGbk", "欢迎光临", "hex"),
    run(["conv", "Utf8ToGbk"], Buffer.from("欢迎光临")).toString("hex").replace(/(..)(?!$)/g, "$1 "),
    "a worker handed the module's bytes instead of the module converts as the command line");
  await page.close();
}

const ownRequests = requests.filter(({ url }) => !/^(file|data|blob):/.test(url) && !opened.includes(url));
check(ownRequests.length === 0, `no request left the page${ownRequests.length ? `: ${ownRequests.map((r) => r.url).join(", ")}` : ""}`);
check(errors.length === 0, `no script error${errors.length ? `: ${errors.join(" | ")}` : ""}`);
await browser.close();
console.log(failures ? `page_test: ${failures} failed` : "page_test: passed");
process.exit(failures ? 1 : 0);
