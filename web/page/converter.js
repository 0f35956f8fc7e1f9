// The converter panel and the batch: the input (typed, chosen or dropped)
// goes to the worker, which answers with progress and the result's parts;
// the result shows as text or hex and downloads as a file.
"use strict";

const workerSource = __WORKER__;

// The converter counts in 32-bit sizes, and a result may be nine times its
// operand: larger input is refused before it is read.
const largestInput = 512 * 1024 * 1024;
// What the result box shows of a large result; the download holds it all.
const shownBytes = 1 << 20;

function sizeText(bytes) {
  return bytes < 1024 * 1024 ? `${bytes} 字节` : `${(bytes / 1024 / 1024).toFixed(1)} MB`;
}

function hexOf(bytes) {
  const digits = [];
  for (const b of bytes) digits.push(b.toString(16).padStart(2, "0"));
  return digits.join(" ");
}

function startConverter(core, table) {
  const $ = (id) => document.getElementById(id);
  const operation = $("operation");
  const argument = $("argument");
  const input = $("input");
  const message = $("converter-message");
  const progress = $("progress");
  const cancel = $("cancel");
  const output = $("output");
  const download = $("download");
  const view = $("output-view");

  for (const op of JSON.parse(handedBack(core, core._zb_operations()))) {
    // Destroy and Copy act on the converter itself: nothing to convert.
    if (op.name === "Destroy" || op.name === "Copy") continue;
    const option = new Option(op.name, op.name);
    option.dataset.argument = op.argument ? "true" : "false";
    operation.add(option);
  }
  const showArgument = () => {
    const takes = operation.selectedOptions[0].dataset.argument === "true";
    argument.disabled = !takes;
    $("argument-label").hidden = !takes;
  };
  operation.addEventListener("change", showArgument);
  showArgument();

  let file = null;
  let result = null; // {blob, name}
  let worker = null;
  const say = (text, error = false) => {
    message.textContent = text;
    message.classList.toggle("error", error);
  };
  const choose = (chosen) => {
    file = chosen;
    $("file-name").hidden = !file;
    $("file-name").textContent = file ? `文件：${file.name}（${sizeText(file.size)}）` : "";
    if (file && file.size > largestInput)
      say(`文件太大（${sizeText(file.size)}）：网页最多转换 ${sizeText(largestInput)}`, true);
    else say("");
  };
  $("file").addEventListener("change", () => choose($("file").files[0] || null));
  input.addEventListener("input", () => choose(null));
  input.addEventListener("dragover", (event) => {
    event.preventDefault();
    input.classList.add("dragging");
  });
  input.addEventListener("dragleave", () => input.classList.remove("dragging"));
  input.addEventListener("drop", (event) => {
    event.preventDefault();
    input.classList.remove("dragging");
    if (event.dataTransfer.files.length) choose(event.dataTransfer.files[0]);
  });

  // The result's start in the chosen view; only the latest call writes, so
  // an older result read more slowly never covers a newer one.
  let showing = 0;
  const showResult = async () => {
    if (!result) return;
    const call = ++showing;
    const blob = result.blob;
    const shown = new Uint8Array(await blob.slice(0, shownBytes).arrayBuffer());
    if (call !== showing) return;
    const whole = blob.size <= shownBytes;
    if (view.value === "hex") output.value = hexOf(shown);
    else output.value = new TextDecoder(view.value).decode(shown, { stream: !whole });
    output.dataset.view = view.value;
  };
  view.addEventListener("change", showResult);
  download.addEventListener("click", () => {
    if (!result) return;
    const link = document.createElement("a");
    link.href = URL.createObjectURL(result.blob);
    link.download = result.name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  });

  const makeWorker = () => {
    const url = URL.createObjectURL(
      new Blob([$("core").textContent, "\n", workerSource], { type: "text/javascript" }));
    const made = new Worker(url);
    URL.revokeObjectURL(url);
    // The worker starts on the module the page compiled; should a browser
    // refuse to hand a module over, it gets the bytes to compile its own.
    try {
      made.postMessage({ type: "core", module: core.compiled });
    } catch {
      made.postMessage({ type: "core", bytes: coreBytes() });
    }
    return made;
  };
  const busy = (on) => {
    progress.hidden = !on;
    cancel.hidden = !on;
    $("convert").disabled = on;
    $("batch-file").disabled = on;
    if (on) progress.value = 0;
  };
  // One run at a time, in the worker; Cancel ends the worker, and the next
  // run starts a new one.
  const run = (request, transfer, name) => {
    worker ||= makeWorker();
    busy(true);
    result = null;
    download.disabled = true;
    output.value = "";
    delete output.dataset.view;
    say("正在处理……");
    worker.onmessage = ({ data }) => {
      if (data.type === "progress") {
        if (data.value === null) progress.removeAttribute("value");
        else progress.value = data.value;
        return;
      }
      busy(false);
      if (data.type === "failed") {
        say(data.message, true);
        return;
      }
      result = { blob: new Blob(data.parts), name };
      download.disabled = false;
      const part = result.blob.size > shownBytes ? `；下面只显示前 ${sizeText(shownBytes)}，下载可得全部结果` : "";
      say(`完成：${data.lines ? `${data.lines} 行，` : ""}${sizeText(result.blob.size)}${part}`);
      showResult();
    };
    worker.onerror = (event) => {
      busy(false);
      say(`出错了：${event.message}`, true);
      worker = null;
    };
    worker.postMessage(request, transfer);
  };
  cancel.addEventListener("click", () => {
    if (worker) worker.terminate();
    worker = null;
    busy(false);
    say("已取消");
  });

  const inputBytes = async () => {
    if (file) {
      if (file.size > largestInput) throw new RangeError(`文件太大（${sizeText(file.size)}）：网页最多转换 ${sizeText(largestInput)}`);
      return new Uint8Array(await file.arrayBuffer());
    }
    const typed = new TextEncoder().encode(input.value);
    if ($("input-encoding").value !== "gbk") return typed;
    // Typed text read as code page 936: the core encodes it first.
    const got = callWith(core, ["Utf8ToGbk", typed, ""], (op, opn, t, tn, a, an) =>
      core._zb_convert(op, opn, t, tn, a, an, 0));
    if (got < 0) throw new Error(handedBack(core, core._zb_handed_back_size()));
    return handedBackBytes(core, got);
  };
  $("convert").addEventListener("click", async () => {
    let bytes;
    try {
      bytes = await inputBytes();
    } catch (e) {
      if (e.name === "NotReadableError") say("读不了这个文件：它在选好之后被改过、移走或删掉了，请重新选择", true);
      else say(e instanceof RangeError ? String(e.message) : `读不了输入：${e.message || e}`, true);
      return;
    }
    const name = `${file ? file.name.replace(/\.[^.]*$/, "") : "zembrolt"}-${operation.value}.txt`;
    run({ type: "convert", operation: operation.value, input: bytes, argument: argument.disabled ? null : argument.value },
        [bytes.buffer], name);
  });

  $("batch-file").addEventListener("change", async () => {
    const chosen = $("batch-file").files[0];
    if (!chosen) return;
    if (chosen.size > largestInput) {
      say(`文件太大（${sizeText(chosen.size)}）：网页最多处理 ${sizeText(largestInput)}`, true);
      return;
    }
    let bytes;
    try {
      bytes = new Uint8Array(await chosen.arrayBuffer());
    } catch {
      say("读不了这个文件：它在选好之后被改过、移走或删掉了，请重新选择", true);
      return;
    }
    const hover = document.querySelector(`[data-name="${table.hoverBox}"]`);
    const firstStyle = document.querySelector(`[data-name="${table.firstStyle}"]`);
    run({
      type: "batch",
      kind: Number($("batch-kind").value),
      input: bytes,
      hover: hover ? hover.value : "",
      firstStyle: firstStyle ? firstStyle.checked : true,
      service: $("service").value,
      site: $("site").value,
    }, [bytes.buffer], `${chosen.name.replace(/\.[^.]*$/, "")}-snippets.txt`);
    $("batch-file").value = "";
  });
}
