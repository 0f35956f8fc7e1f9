// The page's worker: conversions and batches run here, on their own copy of
// the core, so that the page answers while a large file is worked on. It is
// started from the core's script and this one put together into a blob.
// Messages in: {type: "core", module} first (the page's compiled module, or
// its bytes where a browser cannot hand a module over), then
// {type: "convert" | "batch", ...} with the input's bytes or its file; out:
// "progress" (value 0..1, or null when the operation cannot say), "part" (a
// piece of the result, sent as soon as it is made), "faults" (what to ask
// before a run), "done" (the result's last parts), "failed" (a message for
// the user).
"use strict";

// How much is worked on between two reports of progress.
const pieceSize = 1 << 18;

let loading = null;

// The input held in the core's memory for the whole run.
function hold(core, bytes) {
  const at = core._malloc(bytes.length + 1);
  if (!at) throw new RangeError("内存不足：网页放不下这么大的输入");
  core.HEAPU8.set(bytes, at);
  return at;
}

// Where the piece that starts at `from` ends: after the last line end within
// pieceSize bytes, or the first one after them, or at the end.
function lineEndAfter(bytes, from) {
  const limit = Math.min(bytes.length, from + pieceSize);
  if (limit === bytes.length) return bytes.length;
  const back = bytes.lastIndexOf(10, limit - 1);
  if (back >= from) return back + 1;
  const on = bytes.indexOf(10, limit);
  return on < 0 ? bytes.length : on + 1;
}

// How many characters a question about lacking characters names.
const listedFaults = 8;

// The characters GBK lacks and the bytes that are no UTF-8, in UTF-8 on its
// way to the operation; null when there are none.
function faultsOf(core, utf8, toCp936) {
  const found = JSON.parse(handedBack(core, callWith(core, [utf8], (t, tn) =>
    core._zb_utf8_faults(t, tn, toCp936 ? 1 : 0, listedFaults))));
  return found.lackingCount || found.invalidCount ? found : null;
}

// The operand carried from the encoding it was typed or read in to the one
// the operation reads.
function transcode(core, from, to, bytes) {
  const size = callWith(core, [from, to, bytes], (f, fn, t, tn, b, bn) => core._zb_transcode(f, fn, t, tn, b, bn));
  if (size < 0) throw new Error(`没有这个编码：${from} 或 ${to}`);
  return handedBackBytes(core, size);
}

// How much of a file one piece reads when the operation may be cut: a
// multiple of 3, so that Base64 pieces join without padding between them.
const filePiece = 3 << 22;

// Whether the operation's result for a file is the results of its pieces
// one after another: the converter says so for its cuttable operations, and
// Base64 of whole groups of three bytes joins up by its definition.
function cuttable(core, operation) {
  if (operation === "Base64Encode") return true;
  return callWith(core, [operation, "abcd"], (op, opn, t, tn) => core._zb_first_piece(op, opn, t, tn, 2)) < 4;
}

// A file converted a piece at a time, read as it goes, each result sent to
// the page at once: neither the whole input nor the whole result is held
// here. null when a piece holds a zero byte, which the whole run refuses
// with its place.
function convertPieces(core, { operation, argument, file }) {
  const reader = new FileReaderSync();
  const total = file.size;
  return callWith(core, [operation, argument === null ? "" : argument], (op, opn, arg, argn) => {
    for (let from = 0; from < total;) {
      const end = Math.min(total, from + filePiece + 8);
      const bytes = new Uint8Array(reader.readAsArrayBuffer(file.slice(from, end)));
      if (bytes.indexOf(0) >= 0) return null;
      const held = hold(core, bytes);
      try {
        // What is read is converted in smaller steps, each saying how far
        // the run is; the cut falls where the operation allows.
        const cut = (at, left, wanted) => (operation === "Base64Encode" ? Math.min(left, wanted - wanted % 3)
          : core._zb_first_piece(op, opn, held + at, left, wanted));
        const size = end < total ? cut(0, bytes.length, filePiece) : bytes.length;
        const parts = [];
        for (let at = 0; at < size;) {
          const step = cut(at, size - at, pieceSize);
          const got = core._zb_convert(op, opn, held + at, step, arg, argn, argument === null ? 0 : 1);
          if (got < 0) throw new Error(handedBack(core, core._zb_handed_back_size()));
          parts.push(handedBackBytes(core, got));
          at += step;
          postMessage({ type: "progress", value: (from + at) / total });
        }
        postMessage({ type: "part", parts }, parts.map((p) => p.buffer));
        from += size;
      } finally {
        core._free(held);
      }
    }
    return { parts: [] };
  });
}

function convert(core, request) {
  const { operation, argument, from, to, toCp936, goOn, file } = request;
  let { input } = request;
  if (file) {
    if ((from === "bytes" || from === to) && cuttable(core, operation)) {
      const done = convertPieces(core, request);
      if (done) return done;
    }
    input = new Uint8Array(new FileReaderSync().readAsArrayBuffer(file));
  }
  if (from === "utf-8" && !goOn) {
    const faults = faultsOf(core, input, toCp936);
    if (faults) return { faults };
  }
  if (from !== "bytes" && from !== to) input = transcode(core, from, to, input);
  const total = input.length;
  const held = hold(core, input);
  const parts = [];
  try {
    callWith(core, [operation, argument === null ? "" : argument], (op, opn, arg, argn) => {
      const run = (from, size) => {
        const got = core._zb_convert(op, opn, held + from, size, arg, argn, argument === null ? 0 : 1);
        if (got < 0) throw new Error(handedBack(core, core._zb_handed_back_size()));
        parts.push(handedBackBytes(core, got));
      };
      // An operation that may be cut goes a piece at a time and says how
      // far it is; any other goes whole.
      if (total === 0 || core._zb_first_piece(op, opn, held, total, pieceSize) >= total) {
        postMessage({ type: "progress", value: null });
        run(0, total);
        return;
      }
      if (core._zb_check_whole_text(op, opn, held, total) < 0)
        throw new Error(handedBack(core, core._zb_handed_back_size()));
      for (let from = 0; from < total;) {
        const size = core._zb_first_piece(op, opn, held + from, total - from, pieceSize);
        run(from, size);
        from += size;
        postMessage({ type: "progress", value: from / total });
      }
    });
  } finally {
    core._free(held);
  }
  return { parts };
}

// How many skipped lines a batch lists; all are counted.
const listedSkipped = 1000;

function batch(core, { kind, input, encoding, hover, firstStyle, service, site }) {
  callWith(core, [service, site], (a, an, b, bn) => core._zb_set_profile(a, an, b, bn));
  if (encoding === "gbk") input = transcode(core, "gbk", "utf-8", input);
  const total = input.length;
  const held = hold(core, input);
  const parts = [];
  const skipped = [];
  let lines = 0;
  let skippedCount = 0;
  let line = 1;
  try {
    // Every line that holds an account is made; the others are listed.
    callWith(core, [hover], (h, hn) => {
      for (let from = 0; from < total;) {
        const end = lineEndAfter(input, from);
        const got = core._zb_batch_make(kind, held + from, end - from, from === 0 ? 1 : 0, line, h, hn, firstStyle ? 1 : 0);
        parts.push(handedBackBytes(core, got));
        const report = JSON.parse(handedBack(core, core._zb_batch_report()));
        lines += report.lines;
        skippedCount += report.skipped.length;
        skipped.push(...report.skipped.slice(0, Math.max(0, listedSkipped - skipped.length)));
        line += report.lines + report.skipped.length;
        from = end;
        postMessage({ type: "progress", value: from / total });
      }
    });
  } finally {
    core._free(held);
  }
  if (lines === 0) {
    const why = skippedCount ? `：${skipped.slice(0, 5).map((s) => `第 ${s.line} 行${s.why}`).join("，")}` : "";
    throw new Error(`文件里没有旺旺号码${why}`);
  }
  return { parts, lines, skipped, skippedCount };
}

onmessage = async ({ data }) => {
  if (data.type === "core") {
    loading = loadCore(null, data.module || WebAssembly.compile(data.bytes));
    return;
  }
  try {
    const core = await loading;
    const outcome = data.type === "batch" ? batch(core, data) : convert(core, data);
    if (outcome.faults) {
      postMessage({ type: "faults", faults: outcome.faults });
      return;
    }
    postMessage({ type: "done", ...outcome }, outcome.parts.map((p) => p.buffer));
  } catch (e) {
    if (e.name === "NotReadableError") {
      postMessage({ type: "failed", message: "读不了这个文件：它在选好之后被改过、移走或删掉了，请重新选择" });
      return;
    }
    const message = e instanceof RangeError || /memory/i.test(String(e)) ? "内存不足：网页放不下这么大的输入或结果" : String(e.message || e);
    postMessage({ type: "failed", message });
  }
};
