// The page's memory for make bench, in headless Chromium: the tab's peak
// (the renderer's high-water mark, its worker included) while Base64Encode
// converts a file of 100, 200 and 400 MB, each in a fresh tab; and the tab's
// resident memory after one 50 MB SimplifiedToTraditional run and after
// four, with that run's time beside zembrolt-cli's. Prints JSON.
//
//     node page_memory.mjs PAGE_HTML ZEMBROLT_CLI [SIZES_MB [OPERATION]]
//
// With OPERATION the peaks are of that operation (on the same bytes, which
// are no UTF-8, so read as GBK), and the runs against one are left out.
import { execFileSync, spawnSync } from "node:child_process";
import { closeSync, mkdtempSync, openSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const { chromium } = createRequire(join(here, "..", "tests", "web", "package.json"))("playwright-core");
const [pagePath, cli, sizesArg, peakOperation] = process.argv.slice(2);
const sizes = (sizesArg || "100,200,400").split(",").map(Number);
const MB = 1024 * 1024;

// The renderers of the browser, by their process ids.
const renderers = () => readdirSync("/proc").filter((p) => /^\d+$/.test(p)).filter((p) => {
  try {
    return readFileSync(`/proc/${p}/cmdline`, "utf8").includes("--type=renderer");
  } catch {
    return false;
  }
});
const status = (pid, field) => {
  try {
    const m = readFileSync(`/proc/${pid}/status`, "utf8").match(new RegExp(`${field}:\\s+(\\d+) kB`));
    return m ? Number(m[1]) * 1024 : 0;
  } catch {
    return 0;
  }
};

const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-sandbox", "--disable-gpu"] });
const work = mkdtempSync(join(tmpdir(), "page-memory-"));

// A fresh tab, and the renderers that came with it (Chromium may start a
// spare one beside the tab's): the tab's is the one that grows most.
async function freshTab() {
  const before = new Set(renderers());
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(pathToFileURL(pagePath).href);
  await page.waitForSelector("html[data-ready=true]");
  const pids = renderers().filter((p) => !before.has(p));
  return { context, page, pids };
}
const most = (pids, field) => Math.max(0, ...pids.map((p) => status(p, field)));

async function convert(page, operation, file) {
  await page.selectOption("#operation", operation);
  await page.setInputFiles("#file", file);
  await page.evaluate(() => { document.getElementById("converter-message").textContent = ""; });
  const started = Date.now();
  await page.click("#convert");
  await page.waitForFunction(() => {
    const m = document.getElementById("converter-message");
    return m.textContent.startsWith("完成") || m.classList.contains("error");
  }, null, { polling: 50, timeout: 600000 });
  const message = await page.textContent("#converter-message");
  return { ms: Date.now() - started, message };
}

const peaks = [];
for (const size of sizes) {
  const file = join(work, `input-${size}.bin`);
  const chunk = Buffer.alloc(MB);
  for (let i = 0; i < MB; ++i) chunk[i] = (i * 131 + 7) & 255 || 1;
  const fd = openSync(file, "w");
  for (let i = 0; i < size; ++i) writeFileSync(fd, chunk);
  closeSync(fd);
  const { context, page, pids } = await freshTab();
  const { ms, message } = await convert(page, peakOperation || "Base64Encode", file);
  peaks.push({ mb: size, peakMb: Math.round(most(pids, "VmHWM") / MB), ms, ok: message.startsWith("完成"), message });
  await context.close();
  rmSync(file);
}

if (peakOperation) {
  await browser.close();
  rmSync(work, { recursive: true });
  console.log(JSON.stringify({ operation: peakOperation, peaks }));
  process.exit(0);
}

// Four runs against one: the tab's resident memory after each.
const text = Buffer.from("简体中文的句子，用来转换成繁体。发现问题后马上解决，后来的头发也干了。\n".repeat(1)).toString();
const utf8 = Buffer.from(text.repeat(Math.ceil(50 * MB / Buffer.byteLength(text)))).subarray(0, 50 * MB);
const gbk = execFileSync(cli, ["conv", "Utf8ToGbk"], { input: utf8, maxBuffer: 1 << 30 });
const gbkFile = join(work, "fifty.txt");
writeFileSync(gbkFile, gbk);
const { context, page, pids } = await freshTab();
const after = [];
const pageMs = [];
for (let run = 0; run < 4; ++run) {
  const { ms, message } = await convert(page, "SimplifiedToTraditional", gbkFile);
  if (!message.startsWith("完成")) throw new Error(message);
  pageMs.push(ms);
  await page.waitForTimeout(1500);
  after.push(Math.round(most(pids, "VmRSS") / MB));
}
await context.close();
const fd = openSync(gbkFile, "r");
const out = openSync(join(work, "out"), "w");
const t = process.hrtime.bigint();
spawnSync(cli, ["conv", "SimplifiedToTraditional"], { stdio: [fd, out, "pipe"] });
const cliMs = Number(process.hrtime.bigint() - t) / 1e6;
closeSync(fd);
closeSync(out);
await browser.close();
rmSync(work, { recursive: true });
console.log(JSON.stringify({ base64EncodePeaks: peaks, afterRunsMb: after, simplifiedToTraditional50MB: { pageMs, cliMs: Math.round(cliMs) } }));
