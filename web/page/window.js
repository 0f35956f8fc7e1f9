// The window as a web page: the controls of the control table built as the
// page's elements, their events handed to the window's logic in the
// WebAssembly core, and the page's side of what that logic asks for (the
// object handed over as Module.page). Texts cross as UTF-8; a text the core
// hands back waits in its buffer until read here.
"use strict";

const pictures = __PICTURES__;

// The service profile: from the address (?service=alicdn&site=cnalichn),
// else what the user chose last time, else the built-in one.
const profileKey = "zembrolt.profile";

function storedProfile() {
  try {
    return JSON.parse(localStorage.getItem(profileKey) || "{}") || {};
  } catch {
    return {}; // storage refused (a locked-down browser) or spoilt
  }
}

function storeProfile(profile) {
  try {
    localStorage.setItem(profileKey, JSON.stringify(profile));
  } catch {
    // A browser that keeps nothing keeps nothing: the choice lasts this visit.
  }
}

function chosenProfile() {
  const asked = new URLSearchParams(location.search);
  const stored = storedProfile();
  return {
    service: asked.get("service") || stored.service,
    site: asked.get("site") || stored.site,
  };
}

// A notice over the page, as the desktop shows one: it goes by itself.
const notice = {
  timer: 0,
  returnFocus: null,
  show(title, message, timeoutMs) {
    const box = document.getElementById("notice");
    document.getElementById("notice-title").textContent = title;
    document.getElementById("notice-message").textContent = message;
    if (box.hidden) this.returnFocus = document.activeElement;
    box.hidden = false;
    document.getElementById("notice-ok").focus();
    clearTimeout(this.timer);
    this.timer = setTimeout(() => this.close(), timeoutMs);
  },
  close() {
    clearTimeout(this.timer);
    const box = document.getElementById("notice");
    if (box.hidden) return;
    box.hidden = true;
    const back = this.returnFocus;
    this.returnFocus = null;
    if (back && back.isConnected) back.focus();
  },
};

// The old copy command, for a browser that refuses the Clipboard API (a page
// from file://, an old browser): through a hidden box, the focus and the
// selection put back afterwards.
function copyByCommand(text) {
  const active = document.activeElement;
  const selection = active && "selectionStart" in active ? [active.selectionStart, active.selectionEnd] : null;
  const box = document.createElement("textarea");
  box.value = text;
  box.setAttribute("readonly", "");
  box.className = "copy-source";
  document.body.append(box);
  box.select();
  let done = false;
  try {
    done = document.execCommand("copy");
  } catch {
    done = false;
  }
  box.remove();
  if (active && active.isConnected) {
    active.focus();
    if (selection) active.setSelectionRange(selection[0], selection[1]);
  }
  return done;
}

// The sign under the window after a copy, read out by screen readers too.
function copied(text, error = false) {
  const sign = document.getElementById("copy-status");
  sign.textContent = text;
  sign.classList.toggle("error", error);
  clearTimeout(copied.timer);
  copied.timer = setTimeout(() => { sign.textContent = ""; }, 8000);
}

function putOnClipboard(text) {
  const said = (done) => copied(done ? `已复制 ${[...text].length} 个字符，可以粘贴了` : "复制没有成功：请在代码框里全选后按 Ctrl+C", !done);
  if (navigator.clipboard && navigator.clipboard.writeText) {
    navigator.clipboard.writeText(text).then(() => said(true), () => said(copyByCommand(text)));
  } else {
    said(copyByCommand(text));
  }
}

// Keys the window's logic decides on, by their place in ui::Key.
const windowKeys = { Tab: 0, Escape: 1, Enter: 2, F1: 3, ArrowLeft: 4, ArrowUp: 5, ArrowRight: 6, ArrowDown: 7 };

// A button's top: buttons of one row stand on one line on the page, where
// the desktop's table has one of them a few pixels lower.
function alignedTop(table, c) {
  if (c.kind !== "button") return c.top;
  return Math.min(...table.controls.filter((b) => b.kind === "button" && Math.abs(b.top - c.top) <= 4).map((b) => b.top));
}

function buildWindow(table, container) {
  const elements = new Map();
  // Reading order, for screen readers and the one column of a phone: row by
  // row (20 px bands), left to right.
  const rows = [...table.controls].sort(
    (a, b) => Math.floor(a.top / 20) - Math.floor(b.top / 20) || a.left - b.left);
  const boxes = table.controls.filter((c) => c.kind === "edit");
  for (const c of rows) {
    let el;
    if (c.kind === "button") {
      el = document.createElement("button");
      el.type = "button";
      el.textContent = c.text;
    } else if (c.kind === "edit") {
      el = document.createElement(c.height > 40 ? "textarea" : "input");
      if (el.type !== "textarea") el.type = "text";
      el.value = c.text;
      el.spellcheck = false;
      el.autocomplete = "off";
      el.className = "box";
    } else if (c.kind === "radio") {
      el = document.createElement("label");
      el.className = "radio";
      const radio = document.createElement("input");
      radio.type = "radio";
      radio.name = "style";
      radio.checked = c.name === table.checked;
      radio.dataset.name = c.name;
      el.append(radio, c.text);
    } else if (c.kind === "picture") {
      el = document.createElement("img");
      el.src = pictures[c.text];
      el.srcset = `${pictures[c.text]} 1x, ${pictures[c.largePicture]} 2x`;
      el.alt = c.accessibleName;
      el.draggable = false;
    } else {
      el = document.createElement("span");
      el.className = "label";
      el.textContent = c.text;
      // A caption right before a box heads it on a phone.
      if (boxes.some((b) => Math.abs(b.left - (c.left + c.width)) < 12 && Math.abs(b.top - c.top) < 8))
        el.classList.add("caption");
    }
    if (c.name === table.hoverBox) el.classList.add("hover");
    Object.assign(el.style, { left: `${c.left}px`, top: `${alignedTop(table, c)}px`, width: `${c.width}px`, height: `${c.height}px` });
    const focusable = c.kind === "radio" ? el.firstChild : el;
    focusable.dataset.name = c.name;
    if (c.kind === "button" || c.kind === "edit") focusable.setAttribute("aria-label", c.accessibleName);
    container.append(el);
    elements.set(c.name, focusable);
  }
  container.setAttribute("aria-label", table.title);
  return elements;
}

async function startPage() {
  const failure = (title, message) => {
    const box = document.getElementById("failure");
    box.textContent = `${title}：${message}`;
    box.hidden = false;
  };
  let elements = new Map();
  const control = (name) => elements.get(name);
  const page = {
    value: (name) => (control(name) ? control(name).value : ""),
    setValue(name, text) {
      const el = control(name);
      if (!el) return;
      el.value = text;
      el.setSelectionRange(0, 0);
    },
    isChecked: (name) => Boolean(control(name) && control(name).checked),
    check(name) {
      if (control(name)) control(name).checked = true;
    },
    canFocus(name) {
      const el = control(name);
      return Boolean(el && !el.disabled && el.getClientRects().length > 0);
    },
    focus(name) {
      if (control(name)) control(name).focus();
    },
    select(name, from, to) {
      if (control(name)) control(name).setSelectionRange(from, to, "forward");
    },
    openInNewTab(address) {
      window.open(address, "_blank", "noopener");
    },
    showNotice: (title, message, timeoutMs) => notice.show(title, message, timeoutMs),
    putOnClipboard,
    showFailure: failure,
  };

  // A browser that runs no WebAssembly (switched off by a policy, or a
  // mode without JIT) cannot run the page at all: it is told why.
  if (typeof WebAssembly !== "object") {
    failure("这个浏览器不能运行本页", "本页要用 WebAssembly，而这个浏览器没有开启它（可能被管理策略关闭，或在无 JIT 模式下运行）。" +
      "请换一个开启了 WebAssembly 的浏览器，或使用 Zembrolt 的桌面版（Windows 或 Debian），它们不需要浏览器。");
    document.querySelector("main").hidden = true;
    return;
  }
  let core;
  try {
    core = await loadCore(page);
  } catch (e) {
    failure("错误", `载入失败：${e}`);
    return;
  }
  const table = JSON.parse(handedBack(core, core._zb_control_table()));
  const container = document.getElementById("window");
  elements = buildWindow(table, container);
  const cycle = table.controls.filter((c) => c.focus > 0).sort((a, b) => a.focus - b.focus).map((c) => c.name);

  const profile = chosenProfile();
  const service = document.getElementById("service");
  const site = document.getElementById("site");
  const applyProfile = () =>
    callWith(core, [service.value, site.value], (a, an, b, bn) => core._zb_set_profile(a, an, b, bn));
  for (const [select, wanted] of [[service, profile.service], [site, profile.site]])
    if (wanted && [...select.options].some((o) => o.value === wanted)) select.value = wanted;
  applyProfile();
  for (const select of [service, site])
    select.addEventListener("change", () => {
      applyProfile();
      storeProfile({ service: service.value, site: site.value });
    });

  const nameOf = (el) => (el && el.dataset ? el.dataset.name || "" : "");
  container.addEventListener("click", (event) => {
    // A click on a radio's caption reaches its button as a click of its own.
    const name = nameOf(event.target.closest("[data-name]"));
    if (!name) return;
    // Where the page answers otherwise than the desktop: 聊 without an
    // account says so, as the two generate buttons do, and a copy with
    // nothing generated says so instead of emptying the clipboard.
    if (name === table.chatButton && page.value(table.accountBox) === "") {
      notice.show(table.noticeTitle, table.emptyAccountMessage, table.noticeTimeoutMs);
      return;
    }
    if (name === table.copyButton && page.value(table.codeBox) === "") {
      copied("还没有代码可复制：请先按“生成网页代码”或“生成论坛代码”", true);
      return;
    }
    callWith(core, [name], (n, nn) => core._zb_clicked(n, nn));
  });
  container.addEventListener("focusin", (event) => {
    const name = nameOf(event.target);
    if (name) callWith(core, [name], (n, nn) => core._zb_focus(n, nn, 1));
  });
  container.addEventListener("focusout", (event) => {
    const name = nameOf(event.target);
    if (name) callWith(core, [name], (n, nn) => core._zb_focus(n, nn, 0));
  });
  container.addEventListener("keydown", (event) => {
    const key = windowKeys[event.key];
    const focused = nameOf(document.activeElement);
    if (key === undefined || !focused || event.isComposing) return;
    // A page's buttons answer Enter, as keyboard and screen-reader users
    // expect of every button on the web; the desktop window has no default
    // button and lets Enter do nothing there.
    if (event.key === "Enter" && document.activeElement.tagName === "BUTTON") return;
    // A page is no dialog: Tab past the end of the cycle leaves the window
    // for the rest of the page, where the desktop's window would go round.
    if (event.key === "Tab" && !event.shiftKey && focused === cycle[cycle.length - 1]) {
      event.preventDefault();
      document.getElementById("service").focus();
      return;
    }
    if (event.key === "Tab" && event.shiftKey && focused === cycle[0]) return;
    const taken = callWith(core, [focused], (n, nn) =>
      core._zb_key(key, event.ctrlKey ? 1 : 0, event.shiftKey ? 1 : 0, event.altKey ? 1 : 0, n, nn));
    if (taken) event.preventDefault();
  });

  const ok = document.getElementById("notice-ok");
  ok.addEventListener("click", () => notice.close());
  document.getElementById("notice").addEventListener("keydown", (event) => {
    if (event.key === "Escape" || event.key === "Enter") {
      event.preventDefault();
      notice.close();
    } else if (event.key === "Tab") {
      event.preventDefault(); // the notice keeps the focus while it is up
    }
  });

  if (!core._zb_start()) return;
  startPreview(core, table, elements);
  startConverter(core, table);
  startBatch(core, table);
  // When the page could first be used, from the start of its navigation.
  document.documentElement.dataset.readyMs = String(Math.round(performance.now()));
  document.documentElement.dataset.ready = "true";
}

startPage();

// The longest chat address the preview writes out whole.
const kPreviewAddressLength = 300;

// The badge as the pasted snippet will show it, in the chosen style, with
// the hover text as its tooltip, and the chat address 聊 opens beside it.
function startPreview(core, table, elements) {
  const value = (name) => (elements.get(name) ? elements.get(name).value : "");
  const firstStyle = () => Boolean(elements.get(table.firstStyle) && elements.get(table.firstStyle).checked);
  const badge = document.getElementById("preview-badge");
  const service = () => ["service", "site"].map((id) => document.getElementById(id).value).join("\n");
  // Clicks and focus changes come far more often than new text: the preview
  // is made again only when what it shows has changed, since a long account
  // makes an address of megabytes.
  let shown = null;
  const update = () => {
    const account = value(table.accountBox);
    const hover = value(table.hoverBox);
    const now = [account, hover, firstStyle(), service()];
    if (shown && now.every((v, i) => v === shown[i])) return;
    shown = now;
    const picture = `badge-style${firstStyle() ? 1 : 2}-online`;
    badge.src = pictures[`${picture}.gif`];
    badge.srcset = `${pictures[`${picture}.gif`]} 1x, ${pictures[`${picture}@2x.gif`]} 2x`;
    badge.alt = hover;
    badge.title = hover;
    badge.hidden = account === "";
    document.getElementById("preview-empty").hidden = account !== "";
    document.getElementById("preview-chat").hidden = account === "";
    const address = account === "" ? "" :
      handedBack(core, callWith(core, [account, ""], (a, an, h, hn) => core._zb_snippet(2, a, an, h, hn, 1)));
    // An address is read, not copied, here: a long one is shown by its start.
    let cut = address.length;
    if (cut > kPreviewAddressLength) {
      cut = kPreviewAddressLength;
      if (/[\uD800-\uDBFF]/.test(address[cut - 1])) cut -= 1; // not inside a character
    }
    document.getElementById("preview-address").textContent =
      cut < address.length ? `${address.slice(0, cut)}…` : address;
  };
  const container = document.getElementById("window");
  for (const type of ["input", "change", "focusin", "focusout", "click"])
    container.addEventListener(type, () => setTimeout(update, 0));
  for (const id of ["service", "site"]) document.getElementById(id).addEventListener("change", update);
  // A word when the forum code leaves out what the user chose.
  container.addEventListener("click", (event) => {
    const name = event.target.closest("[data-name]")?.dataset.name;
    const note = document.getElementById("code-note");
    if (name === table.webButton) note.hidden = true;
    if (name !== table.forumButton || value(table.accountBox) === "") return;
    const left = [!firstStyle() && "风格二", value(table.hoverBox) !== "" && "图片提示"].filter(Boolean);
    note.textContent = left.length ? `论坛代码总是用风格一的图片，也不带图片提示：这里的${left.join("和")}只用于网页代码。` : "";
    note.hidden = !left.length;
  });
  update();
}
