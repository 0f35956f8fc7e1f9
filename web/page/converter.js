// The converter panel: typed text goes to the operation as characters, in
// the encoding the operation reads (a typed line break as CR LF, as the
// desktop's boxes give it); a chosen or dropped file goes as its bytes, read
// in the encoding the page proposes or the user picks. Characters an
// encoding on the way lacks are named before the run. The worker runs the
// operation; the result shows decoded from the encoding it is in, or as hex,
// and downloads as the operation's bytes.
"use strict";

// Saves a finished run's result under its name, as the browser downloads.
function downloadResult(result) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(result.blob);
  link.download = result.name;
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

const workerSource = __WORKER__;

// The largest file the page converts, as measured in headless Chromium:
// read a piece at a time (an operation that may be cut, on a file it reads
// as it is), 400 MB peak at about 400 MB, and the converter counts in 32-bit sizes
// with a result up to nine times its operand; read whole, 128 MB of the worst
// kind (bytes that are no UTF-8, read as GBK and carried to UTF-8 first)
// peak at 1.9 GB, 256 MB run out of the WebAssembly's 2 GB.
const largestInput = 512 * 1024 * 1024;
const largestWholeInput = 128 * 1024 * 1024;
// What the result box shows of a large result; the download holds it all.
const shownBytes = 1 << 20;
// How much of a file is looked at to propose the encoding it is read in.
const proposalBytes = 8 << 20;
// How many characters a question about lacking characters names.
const namedFaults = 8;

function sizeText(bytes) {
  if (bytes < 1024 * 1024) return `${bytes} 字节`;
  const mb = bytes / 1024 / 1024;
  return `${mb >= 100 ? mb.toFixed(0) : mb.toFixed(1)} MB`;
}

// A file over the limit: its size and the limit, each exact enough to tell
// them apart.
function overLimit(size, limitSaid, limit = largestInput) {
  const bytes = (n) => n.toLocaleString("zh-CN");
  return `文件有 ${bytes(size)} 字节，${limitSaid} ${bytes(limit)} 字节（${limit / 1024 / 1024} MB）：请用桌面版或命令行`;
}

function hexOf(bytes) {
  const digits = [];
  for (const b of bytes) digits.push(b.toString(16).padStart(2, "0"));
  return digits.join(" ");
}

// The encoding bytes are valid in: a byte order mark or valid UTF-8 means
// UTF-8 (UTF-16LE for its own mark), anything else GBK. `whole` false when
// the bytes are the start of more, which may cut a character at the end.
function proposedEncoding(bytes, whole = true) {
  if (bytes[0] === 0xef && bytes[1] === 0xbb && bytes[2] === 0xbf) return "utf-8";
  if (bytes[0] === 0xff && bytes[1] === 0xfe) return "utf-16le";
  try {
    new TextDecoder("utf-8", { fatal: true }).decode(bytes, { stream: !whole });
    return "utf-8";
  } catch {
    return "gbk";
  }
}

// Said before a run: the characters GBK lacks and the bytes that are no
// UTF-8, where they are.
function faultsText(faults, typed) {
  const parts = [];
  if (faults.lackingCount) {
    const named = faults.lacking.map((f) => `“${f.text}”（第 ${f.line} 行第 ${f.column} 个字）`).join("、");
    const more = faults.lackingCount > faults.lacking.length ? ` 等 ${faults.lackingCount} 个` : "";
    parts.push(`GBK（代码页 936）里没有这些字符：${named}${more}。转换时它们会变成“?”。`);
  }
  if (faults.invalidCount) {
    const named = faults.invalid.map((f) => `第 ${f.byte} 字节（第 ${f.line} 行）`).join("、");
    const more = faults.invalidCount > faults.invalid.length ? ` 等 ${faults.invalidCount} 处` : "";
    parts.push(`${typed ? "输入" : "文件"}在${named}${more}不是有效的 UTF-8，那里的字节会变成替换字符。` +
      (typed ? "" : "文件也许是 GBK：可改为按 GBK 读入。"));
  }
  return parts.join("");
}

// The worker a panel runs in, its progress, Cancel, message and download:
// one run at a time; Cancel ends the worker, and the next run starts a new
// one. After a large run the worker is ended too, so that the memory it grew
// to goes back to the system.
function makeRunner(core, ui) {
  let worker = null;
  const say = (text, error = false) => {
    ui.message.textContent = text;
    ui.message.classList.toggle("error", error);
  };
  const makeWorker = () => {
    const url = URL.createObjectURL(
      new Blob([document.getElementById("core").textContent, "\n", workerSource], { type: "text/javascript" }));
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
    ui.progress.hidden = !on;
    ui.cancel.hidden = !on;
    for (const b of ui.go) b.disabled = on;
    if (on) ui.progress.value = 0;
  };
  const end = () => {
    if (worker) worker.terminate();
    worker = null;
  };
  ui.cancel.addEventListener("click", () => {
    end();
    busy(false);
    say("已取消");
  });
  // `onFaults` answers a worker that found characters to name before it ran.
  const run = (request, transfer, name, gives, onFaults) => {
    worker ||= makeWorker();
    const inputSize = request.input ? request.input.byteLength : request.file ? request.file.size : 0;
    busy(true);
    ui.started();
    ui.download.disabled = true;
    ui.output.value = "";
    delete ui.output.dataset.view;
    say("正在处理……");
    let made = null; // the parts sent so far, as one blob
    worker.onmessage = ({ data }) => {
      if (data.type === "part") {
        made = new Blob(made ? [made, ...data.parts] : data.parts);
        return;
      }
      if (data.type === "progress") {
        if (data.value === null) ui.progress.removeAttribute("value");
        else ui.progress.value = data.value;
        return;
      }
      busy(false);
      if (data.type === "faults") {
        say("");
        onFaults(data.faults);
        return;
      }
      if (data.type === "failed") {
        say(data.message, true);
        end();
        return;
      }
      const blob = ui.finished(made ? [made, ...data.parts] : data.parts, gives, name, data);
      ui.download.disabled = false;
      const part = blob.size > shownBytes ? `；下面只显示前 ${sizeText(shownBytes)}，下载可得全部结果` : "";
      const kind = gives === "number" || data.lines ? "" : gives === "bytes" ? "（字节）" : `（${encodingNames[gives]}）`;
      say(`完成：${data.lines ? `${data.lines} 行，` : ""}${sizeText(blob.size)}${kind}${part}`);
      ui.shown();
      // A large run leaves the worker's memory grown; a new worker costs a
      // few milliseconds, keeping the grown one costs the tab that memory.
      if (blob.size > 8 * shownBytes || inputSize > 8 * shownBytes) end();
    };
    worker.onerror = (event) => {
      busy(false);
      say(`出错了：${event.message}`, true);
      worker = null;
    };
    worker.postMessage(request, transfer);
  };
  return { run, say };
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
  const fileEncoding = $("file-encoding");
  const typedEncoding = $("typed-encoding");

  // Grouped by what they do, each group in slot order.
  const groups = new Map(operationGroups.map((g) => {
    const group = document.createElement("optgroup");
    group.label = g;
    return [g, group];
  }));
  for (const op of JSON.parse(handedBack(core, core._zb_operations()))) {
    // Destroy and Copy act on the converter itself: nothing to convert.
    const info = operationInfo[op.name];
    if (!info) continue;
    const same = info.same ? `，同 ${info.same}` : "";
    const option = new Option(`${info.label}　${op.name}${same}`, op.name);
    option.dataset.argument = op.argument ? "true" : "false";
    // Base64 of whole groups of three bytes joins up, though the converter
    // takes its operand whole.
    option.dataset.cut = op.cut || op.name === "Base64Encode" ? "true" : "false";
    groups.get(info.group).append(option);
  }
  for (const group of groups.values()) if (group.children.length) operation.append(group);
  const chosen = () => operationInfo[operation.value];

  let file = null;
  let proposing = null; // the encoding proposed for the file, being read
  let result = null; // {blob, name, gives}

  const showOperation = () => {
    const info = chosen();
    const takes = operation.selectedOptions[0].dataset.argument === "true";
    argument.disabled = !takes;
    $("argument-row").hidden = !takes;
    $("argument-label").textContent = info.argument || "参数";
    argument.placeholder = info.argument ? info.argument.replace(/^.*例如 /, "") : "";
    input.disabled = info.reads === "none" || Boolean(file);
    input.placeholder = info.reads === "none" ? "这个操作只用上面的数" : file ? "将转换所选的文件" : "输入文本，或把文件拖到这里";
    $("typed-encoding-label").hidden = info.reads !== "bytes" || Boolean(file);
    $("file-encoding-label").hidden = info.reads === "bytes" || info.reads === "none";
    $("operation-reads").textContent = info.reads === "none" ? `结果：${encodingNames[info.gives]}`
      : `读入：${encodingNames[info.reads]}；结果：${info.gives === "number" ? "数" : encodingNames[info.gives]}`;
  };
  operation.addEventListener("change", showOperation);

  // A chosen file is what the next run converts until it is removed: typing
  // waits meanwhile, so that a file never gets dropped without a word.
  const choose = async (picked) => {
    file = picked;
    $("file-row").hidden = !file;
    $("file-name").textContent = file ? `文件：${file.name}（${sizeText(file.size)}）` : "";
    $("file").value = ""; // the same file chosen again is a new choice
    $("file-proposal").textContent = "";
    showOperation();
    if (file && file.size > largestInput) {
      say(overLimit(file.size, "网页最多转换"), true);
      return;
    }
    say("");
    if (!file) return;
    const taken = file;
    // A run asked for meanwhile waits for the proposal.
    proposing = (async () => {
      try {
        const start = new Uint8Array(await taken.slice(0, proposalBytes).arrayBuffer());
        if (file !== taken) return;
        fileEncoding.value = proposedEncoding(start, taken.size <= proposalBytes);
        $("file-proposal").textContent = `（看内容是 ${fileEncoding.selectedOptions[0].textContent}）`;
      } catch {
        // Read again, and said, when it is converted.
      }
    })();
    await proposing;
  };
  $("file").addEventListener("change", () => choose($("file").files[0] || null));
  $("file-remove").addEventListener("click", () => {
    choose(null);
    input.focus();
  });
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
    let shown = new Uint8Array(await blob.slice(0, shownBytes).arrayBuffer());
    if (call !== showing) return;
    const whole = blob.size <= shownBytes;
    if (view.value === "hex") {
      output.value = hexOf(shown);
    } else {
      let encoding = view.value === "text" ? result.gives : view.value;
      if (encoding === "number") encoding = "utf-8";
      if (encoding === "bytes") encoding = proposedEncoding(shown, whole);
      // The zero that ends a result of UTF-8 or UTF-16 is no character.
      const zero = encoding === "utf-16le" ? 2 : 1;
      if (whole && shown.length >= zero && shown.subarray(shown.length - zero).every((b) => b === 0))
        shown = shown.subarray(0, shown.length - zero);
      output.value = new TextDecoder(encoding).decode(shown, { stream: !whole });
    }
    output.dataset.view = view.value;
  };
  view.addEventListener("change", showResult);
  download.addEventListener("click", () => {
    if (result) downloadResult(result);
  });

  const runner = makeRunner(core, {
    message, progress, cancel, output, download, go: [$("convert"), $("faults-go-on")],
    shown: () => showResult(),
    started: () => {
      result = null;
    },
    finished: (parts, gives, name) => {
      result = { blob: new Blob(parts), name, gives };
      return result.blob;
    },
  });
  const run = (request, transfer, name, gives, onFaults) => runner.run(request, transfer, name, gives, onFaults);
  const say = runner.say;
  const asking = (on) => {
    $("faults").hidden = !on;
    $("convert").disabled = on;
  };

  // The largest file this operation takes, read in this encoding: one read
  // a piece at a time may be larger.
  const limitFor = (info, from) =>
    operation.selectedOptions[0].dataset.cut === "true" && (from === "bytes" || from === info.reads) ? largestInput : largestWholeInput;

  // The operand's bytes and the encoding they are in now.
  const inputBytes = async (info) => {
    // A file goes to the worker as it is: the worker reads it, a piece at a
    // time where the operation may be cut.
    if (file) {
      await proposing;
      const from = info.reads === "bytes" ? "bytes" : fileEncoding.value;
      if (file.size > limitFor(info, from)) throw new RangeError(overLimit(file.size, "这个操作在网页上最多转换", limitFor(info, from)));
      return { file, from };
    }
    if (info.reads === "none") return { bytes: new Uint8Array(0), from: "bytes" };
    const typed = new TextEncoder().encode(input.value.replace(/\r?\n/g, "\r\n"));
    if (info.reads === "bytes" && typedEncoding.value !== "utf-8") return { bytes: typed, from: "utf-8", to: typedEncoding.value };
    return { bytes: typed, from: "utf-8" };
  };
  const convert = async (goOn) => {
    asking(false);
    const info = chosen();
    let operand;
    try {
      operand = await inputBytes(info);
    } catch (e) {
      if (e.name === "NotReadableError") say("读不了这个文件：它在选好之后被改过、移走或删掉了，请重新选择", true);
      else say(e instanceof RangeError ? String(e.message) : `读不了输入：${e.message || e}`, true);
      return;
    }
    const to = operand.to || (info.reads === "bytes" || info.reads === "none" ? operand.from : info.reads);
    const name = `${file ? file.name.replace(/\.[^.]*$/, "") : "zembrolt"}-${operation.value}.txt`;
    const request = {
      type: "convert", operation: operation.value, input: operand.bytes || null, file: operand.file || null,
      argument: argument.disabled ? null : argument.value,
      from: operand.from, to, toCp936: to === "gbk" || Boolean(info.intoGbk), goOn,
    };
    run(request, operand.bytes ? [operand.bytes.buffer] : [], name, info.gives, (faults) => {
      $("faults-text").textContent = faultsText(faults, !file);
      asking(true);
      $("faults-go-on").focus();
    });
  };
  $("convert").addEventListener("click", () => convert(false));
  $("faults-go-on").addEventListener("click", () => convert(true));
  $("faults-stop").addEventListener("click", () => {
    asking(false);
    say("没有转换");
    $("convert").focus();
  });
  showOperation();

}

// The batch, in its own section: a file of accounts, one a line, made into
// snippets with the window's hover text, style and the service profile.
// Lines that hold no account are skipped and listed with why.
function startBatch(core, table) {
  const $ = (id) => document.getElementById(id);
  const output = $("batch-output");
  const skippedList = $("batch-skipped");
  let result = null;
  const runner = makeRunner(core, {
    message: $("batch-message"), progress: $("batch-progress"), cancel: $("batch-cancel"), output,
    download: $("batch-download"), go: [$("batch-file")],
    started: () => {
      result = null;
      skippedList.hidden = true;
      skippedList.replaceChildren();
    },
    finished: (parts, gives, name, data) => {
      result = { blob: new Blob(parts), name };
      for (const s of data.skipped) {
        const item = document.createElement("li");
        item.textContent = `第 ${s.line} 行：${s.why}`;
        skippedList.append(item);
      }
      if (data.skippedCount > data.skipped.length) {
        const item = document.createElement("li");
        item.textContent = `还有 ${data.skippedCount - data.skipped.length} 行也跳过了`;
        skippedList.append(item);
      }
      skippedList.hidden = data.skippedCount === 0;
      return result.blob;
    },
    shown: async () => {
      const shown = new Uint8Array(await result.blob.slice(0, shownBytes).arrayBuffer());
      output.value = new TextDecoder().decode(shown, { stream: result.blob.size > shownBytes });
      output.dataset.view = "text";
      const skipped = skippedList.children.length;
      if (skipped) $("batch-message").textContent += `；跳过了没有号码的行，见下面的列表`;
    },
  });
  $("batch-download").addEventListener("click", () => {
    if (result) downloadResult(result);
  });
  $("batch-file").addEventListener("change", async () => {
    const picked = $("batch-file").files[0];
    $("batch-file").value = ""; // the same file chosen again is a new choice
    if (!picked) return;
    if (picked.size > largestInput) {
      runner.say(overLimit(picked.size, "网页最多处理"), true);
      return;
    }
    let bytes;
    try {
      bytes = new Uint8Array(await picked.arrayBuffer());
    } catch {
      runner.say("读不了这个文件：它在选好之后被改过、移走或删掉了，请重新选择", true);
      return;
    }
    const hover = document.querySelector(`[data-name="${table.hoverBox}"]`);
    const firstStyle = document.querySelector(`[data-name="${table.firstStyle}"]`);
    runner.run({
      type: "batch",
      kind: Number($("batch-kind").value),
      input: bytes,
      encoding: $("batch-encoding").value,
      hover: hover ? hover.value : "",
      firstStyle: firstStyle ? firstStyle.checked : true,
      service: $("service").value,
      site: $("site").value,
    }, [bytes.buffer], `${picked.name.replace(/\.[^.]*$/, "")}-snippets.txt`, "utf-8");
  });
}
