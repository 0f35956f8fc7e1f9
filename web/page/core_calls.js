// Calls into the WebAssembly core, for the page and its worker alike:
// strings and bytes go into the core's memory for one call, and a text the
// core hands back is read from its buffer at once.
"use strict";

// The core, started on the module's bytes the page carries.
function loadCore(page) {
  const text = atob(zembroltWasm);
  const wasmBinary = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) wasmBinary[i] = text.charCodeAt(i);
  return ZembroltCore(page ? { page, wasmBinary } : { wasmBinary });
}

// Strings into the core's memory for one call, freed after it.
function callWith(core, strings, call) {
  const encoder = new TextEncoder();
  const held = strings.map((s) => {
    const bytes = typeof s === "string" ? encoder.encode(s) : s;
    const at = core._malloc(bytes.length + 1);
    if (!at) throw new RangeError("out of memory");
    core.HEAPU8.set(bytes, at);
    return [at, bytes.length];
  });
  try {
    return call(...held.flat());
  } finally {
    for (const [at] of held) core._free(at);
  }
}

function handedBackBytes(core, size) {
  const at = core._zb_handed_back();
  return core.HEAPU8.slice(at, at + size);
}

function handedBack(core, size) {
  return new TextDecoder().decode(handedBackBytes(core, size));
}
