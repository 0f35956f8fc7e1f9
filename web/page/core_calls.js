// Calls into the WebAssembly core, for the page and its worker alike:
// strings and bytes go into the core's memory for one call, and a text the
// core hands back is read from its buffer at once.
"use strict";

// The module's bytes the page carries (only the page: its worker is handed
// them compiled).
function coreBytes() {
  const text = atob(zembroltWasm);
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
}

// The core, started on a compiled module (or one being compiled): the page
// compiles the bytes it carries, and hands what it compiled to its worker,
// which then starts at once instead of compiling the same bytes again. The
// module stays reachable as core.compiled.
async function loadCore(page, compiled) {
  const module = await (compiled || WebAssembly.compile(coreBytes()));
  let failed;
  const failure = new Promise((_, reject) => { failed = reject; });
  const core = await Promise.race([failure, ZembroltCore({
    ...(page ? { page } : {}),
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module), failed);
      return {};
    },
  })]);
  core.compiled = module;
  return core;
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
