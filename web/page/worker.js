// The page's worker: conversions and batches run here, on their own copy of
// the core, so that the page answers while a large file is worked on. It is
// started from the core's script and this one put together into a blob.
// Messages in: {type: "core", module} first (the page's compiled module, or
// its bytes where a browser cannot hand a module over), then
// {type: "convert" | "batch", ...}; out: "progress" (value 0..1,
// or null when the operation cannot say), "done" (the result's parts),
// "failed" (a message for the user).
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

function convert(core, { operation, input, argument }) {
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
  return parts;
}

function batch(core, { kind, input, hover, firstStyle, service, site }) {
  callWith(core, [service, site], (a, an, b, bn) => core._zb_set_profile(a, an, b, bn));
  const total = input.length;
  const held = hold(core, input);
  const parts = [];
  let lines = 0;
  try {
    // Every line is checked before the first snippet is made: a bad line
    // gives no file at all.
    const pieces = [];
    for (let from = 0; from < total;) {
      const end = lineEndAfter(input, from);
      const counted = core._zb_batch_check(held + from, end - from, from === 0 ? 1 : 0, lines + 1);
      if (counted < 0) throw new Error(handedBack(core, core._zb_handed_back_size()));
      lines += counted;
      pieces.push([from, end]);
      from = end;
      postMessage({ type: "progress", value: (from / total) * 0.2 });
    }
    if (lines === 0) throw new Error("文件里没有旺旺号码");
    callWith(core, [hover], (h, hn) => {
      for (const [from, end] of pieces) {
        const got = core._zb_batch_make(kind, held + from, end - from, from === 0 ? 1 : 0, h, hn, firstStyle ? 1 : 0);
        parts.push(handedBackBytes(core, got));
        postMessage({ type: "progress", value: 0.2 + (end / total) * 0.8 });
      }
    });
  } finally {
    core._free(held);
  }
  return { parts, lines };
}

onmessage = async ({ data }) => {
  if (data.type === "core") {
    loading = loadCore(null, data.module || WebAssembly.compile(data.bytes));
    return;
  }
  try {
    const core = await loading;
    const outcome = data.type === "batch" ? batch(core, data) : { parts: convert(core, data) };
    postMessage({ type: "done", ...outcome }, outcome.parts.map((p) => p.buffer));
  } catch (e) {
    const message = e instanceof RangeError || /memory/i.test(String(e)) ? "内存不足：网页放不下这么大的输入或结果" : String(e.message || e);
    postMessage({ type: "failed", message });
  }
};
