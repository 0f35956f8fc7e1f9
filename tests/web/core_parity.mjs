// The page's core (the WebAssembly the page carries) in Node, held to the
// Linux command line: the recorded snippet corpus and the texts code page
// 936 lacks in both service profiles, a batch file, and the converter as the
// page calls it (whole and a piece at a time, and its refusals).
//
//     node core_parity.mjs CORE_JS ZEMBROLT_CLI DATA_DIR
import { execFileSync } from "node:child_process";
import { readFileSync, writeFileSync, mkdtempSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const [coreJs, cli, dataDir] = process.argv.slice(2);
const pageDir = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "web", "page");
const ZembroltCore = createRequire(import.meta.url)(coreJs);
const core = await ZembroltCore({ wasmBinary: readFileSync(coreJs.replace(/\.js$/, ".wasm")) });
const encoder = new TextEncoder();
const decoder = new TextDecoder();

let failures = 0;
let checks = 0;
function expectEqual(what, got, want) {
  checks++;
  const same = typeof got === "string" ? got === want : Buffer.compare(Buffer.from(got), Buffer.from(want)) === 0;
  if (same) return;
  failures++;
  const show = (v) => (typeof v === "string" ? JSON.stringify(v) : Buffer.from(v).toString("hex")).slice(0, 300);
  console.error(`FAIL ${what}\n  page: ${show(got)}\n  cli:  ${show(want)}`);
}

// The page's own helpers for calls into the core (web/page/core_calls.js).
const calls = {};
new Function("exports", `${readFileSync(join(pageDir, "core_calls.js"), "utf8")}
  Object.assign(exports, { callWith, handedBackBytes });`)(calls);
const withBytes = (values, call) => calls.callWith(core, values, call);
const handedBack = (size) => calls.handedBackBytes(core, size);
const profile = (service, site) => withBytes([service, site], (a, an, b, bn) => core._zb_set_profile(a, an, b, bn));
const snippet = (kind, account, hover, firstStyle) =>
  decoder.decode(handedBack(withBytes([account, hover], (a, an, h, hn) => core._zb_snippet(kind, a, an, h, hn, firstStyle))));
const run = (args, input) => execFileSync(cli, args, { input, maxBuffer: 1 << 30, stdio: ["pipe", "pipe", "pipe"] });
const cliText = (args) => run(args).toString("utf8").replace(/\n$/, "");

// The recorded corpus: what every build must still give.
const unescape = (field) =>
  field.replace(/\\(x[0-9a-fA-F]{2}|.)/g, (_, c) =>
    c[0] === "x" && c.length === 3 ? String.fromCharCode(parseInt(c.slice(1), 16)) : { t: "\t", n: "\n", r: "\r" }[c] ?? c);
const corpus = readFileSync(join(dataDir, "snippet-corpus.txt"), "utf8").split("\n").filter(Boolean)
  .map((line) => line.split("\t").map(unescape));
for (const [i, [service, site, style, account, hover, web, forum, chat]] of corpus.entries()) {
  profile(service, site);
  expectEqual(`corpus ${i} web`, snippet(0, account, hover, style === "1" ? 1 : 0), web);
  expectEqual(`corpus ${i} forum`, snippet(1, account, hover, 1), forum);
  expectEqual(`corpus ${i} chat`, snippet(2, account, hover, 1), chat);
}

// Texts code page 936 never held, as account and hover text, beside the
// command line's snippets for them.
const beyond = readFileSync(join(dataDir, "beyond-code-page-936.txt"), "utf8").split("\n")
  .filter((line) => line && !line.startsWith("#")).map((line) => line.split("\t"));
const profiles = [["classic", "cntaobao"], ["alicdn", "cntaobao"], ["alicdn", "cnalichn"]];
for (const [service, site] of profiles) {
  profile(service, site);
  const chosen = ["--service", service, "--site", site];
  for (const [name, text] of beyond) {
    for (const style of ["1", "2"])
      expectEqual(`${name} web ${service}/${site} style ${style}`, snippet(0, text, text, style === "1" ? 1 : 0),
        cliText(["web", "--account", text, "--hover", text, "--style", style, ...chosen]));
    expectEqual(`${name} forum ${service}/${site}`, snippet(1, text, "", 1), cliText(["forum", "--account", text, ...chosen]));
    expectEqual(`${name} chat ${service}/${site}`, snippet(2, text, "", 1), cliText(["chat", "--account", text, ...chosen]));
  }
}

// A batch file: a byte order mark, CR LF and LF, every text above, cut into
// pieces at line ends as the page's worker cuts it.
const work = mkdtempSync(join(tmpdir(), "core-parity-"));
const accounts = ["\uFEFF我们", ...beyond.map(([, text]) => text), ...corpus.slice(0, 40).map((c) => c[3])];
const batchFile = join(work, "accounts.txt");
writeFileSync(batchFile, accounts.map((a, i) => a + (i % 3 ? "\n" : "\r\n")).join(""));
const batchBytes = readFileSync(batchFile);
profile("alicdn", "cnalichn");
for (const [kind, command] of [[0, "web"], [1, "forum"], [2, "chat"]]) {
  const pieces = [];
  let lines = 0;
  for (let from = 0; from < batchBytes.length;) {
    let end = batchBytes.indexOf(10, from + 200);
    end = end < 0 ? batchBytes.length : end + 1;
    const piece = batchBytes.subarray(from, end);
    pieces.push(decoder.decode(handedBack(withBytes([piece, "悬停 ✓"], (p, pn, h, hn) =>
      core._zb_batch_make(kind, p, pn, from === 0 ? 1 : 0, lines + 1, h, hn, 0)))));
    const report = JSON.parse(decoder.decode(handedBack(core._zb_batch_report())));
    lines += report.lines + report.skipped.length;
    from = end;
  }
  expectEqual(`batch ${command} lines`, String(lines), String(accounts.length));
  const webOnly = command === "web" ? ["--hover", "悬停 ✓", "--style", "2"] : [];
  expectEqual(`batch ${command}`, pieces.join(""), run([command, "--accounts-file", batchFile, ...webOnly,
    "--service", "alicdn", "--site", "cnalichn"]).toString("utf8"));
}
// Lines that hold no account are skipped and listed; the others are made.
const madeAround = decoder.decode(handedBack(withBytes([Uint8Array.from([...encoder.encode("a\nb\n\nc\n"), 0xff, 10, 0x64, 0, 10])],
  (p, pn) => core._zb_batch_make(2, p, pn, 1, 1, 0, 0, 1))));
expectEqual("batch with an empty, a broken and a zero line: the other lines", madeAround,
  ["a", "b", "c"].map((a) => run(["chat", "--account", a, "--service", "alicdn", "--site", "cnalichn"]).toString("utf8")).join(""));
expectEqual("batch with an empty, a broken and a zero line: those listed", decoder.decode(handedBack(core._zb_batch_report())),
  '{"lines":3,"skipped":[{"line":3,"why":"空行"},{"line":5,"why":"不是有效的 UTF-8（GBK 的号码文件请选“按 GBK 读入”）"},{"line":6,"why":"有零字节"}]}');

// The converter as the page calls it, beside `zembrolt-cli conv`.
const convert = (operation, input, argument) => withBytes([operation, input, argument ?? ""],
  (o, on, i, inn, a, an) => core._zb_convert(o, on, i, inn, a, an, argument === undefined ? 0 : 1));
const mixed = encoder.encode("中文 mixed ASCII, 𪚥 and café; ".repeat(100000)); // about 3 MB
const gbkText = run(["conv", "Utf8ToGbk"], mixed);
const cases = [
  ["Utf8ToGbk", mixed], ["UrlEncodeUtf8", gbkText], ["UrlEncode", gbkText], ["Base64Encode", gbkText],
  ["GbkToUtf16", gbkText], ["SimplifiedToTraditional", gbkText.subarray(0, 60000)],
  ["DecodeWithCharset", encoder.encode("€ 中文"), "utf-8"], ["CodeToChar", new Uint8Array(), "50135"],
  ["CharToCode", encoder.encode("x")], ["AreaPositionCode", gbkText.subarray(0, 6)],
];
for (const [operation, input, argument] of cases) {
  const got = convert(operation, input, argument);
  expectEqual(`conv ${operation}`, got < 0 ? decoder.decode(handedBack(core._zb_handed_back_size())) : handedBack(got),
    run(["conv", operation, ...(argument === undefined ? [] : [argument])], input));
}
// A piece at a time, as the worker converts an operation that may be cut.
for (const operation of ["UrlEncode", "UrlEncodeUtf8"]) {
  const parts = [];
  withBytes([operation, gbkText], (o, on, held, total) => {
    for (let from = 0; from < total;) {
      const size = core._zb_first_piece(o, on, held + from, total - from, 1 << 16);
      parts.push(handedBack(withBytes([""], (a, an) => core._zb_convert(o, on, held + from, size, a, an, 0))));
      from += size;
    }
  });
  expectEqual(`conv ${operation} in pieces`, Buffer.concat(parts), run(["conv", operation], gbkText));
}
// Refusals say why, where the command line refuses too.
for (const [what, operation, input, argument] of [
  ["a zero byte inside a text", "UrlEncode", encoder.encode("a\0b")],
  ["a number that is none", "CodeToChar", new Uint8Array(), "notanumber"],
]) {
  checks++;
  const got = convert(operation, input, argument);
  let cliFailed = false;
  try {
    run(["conv", operation, ...(argument === undefined ? [] : [argument])], input);
  } catch {
    cliFailed = true;
  }
  if (got >= 0 || !cliFailed || core._zb_handed_back_size() === 0) {
    failures++;
    console.error(`FAIL ${what}: the page gave ${got}, the command line ${cliFailed ? "refused" : "did not refuse"}`);
  }
}
const whole = withBytes(["UrlEncode", encoder.encode("ab\0cd")], (o, on, i, n) => core._zb_check_whole_text(o, on, i, n));
expectEqual("a zero byte inside a text cut into pieces", String(whole), "-1");

console.log(`core_parity: ${checks - failures} of ${checks} checks give the command line's bytes`);
process.exit(failures ? 1 : 0);
