// What each of the converter's operations is to a person: what it does, in
// Chinese, the group it is listed in, the encoding it reads its operand in
// and the one its result is in, and the operation it repeats under another
// name. reads: "gbk" (a text of code page 936), "utf-8", "utf-16le", "bytes"
// (as they are), "none" (only the argument); gives: the same names, or
// "number"; intoGbk: the characters it is given end up in code page 936.
"use strict";

const operationGroups = ["网址编码", "编码转换", "简繁转换", "字符与按键", "汉字编码", "Base64"];

const operationInfo = {
  UrlEncodeUtf8: { label: "网址编码（UTF-8）", group: "网址编码", reads: "gbk", gives: "gbk" },
  UrlDecodeUtf8: { label: "网址解码（UTF-8）", group: "网址编码", reads: "gbk", gives: "gbk" },
  Utf8ToGbk: { label: "UTF-8 → GBK", group: "编码转换", reads: "utf-8", gives: "gbk", intoGbk: true },
  AnsiToUtf8: { label: "GBK → UTF-8（带结束符）", group: "编码转换", reads: "gbk", gives: "utf-8", same: "TextToUtf8" },
  DecodeWithCharset: { label: "按字符集解码 → GBK", group: "编码转换", reads: "bytes", gives: "gbk", intoGbk: true },
  UrlEncode: { label: "网址编码（GBK）", group: "网址编码", reads: "gbk", gives: "gbk" },
  UrlDecode: { label: "网址解码（GBK）", group: "网址编码", reads: "gbk", gives: "gbk" },
  GbkToUtf16: { label: "GBK → UTF-16LE（带结束符）", group: "编码转换", reads: "gbk", gives: "utf-16le" },
  Utf16ToGbk: { label: "UTF-16LE → GBK", group: "编码转换", reads: "utf-16le", gives: "gbk", intoGbk: true },
  TextToUtf16: { label: "GBK → UTF-16LE（空文本也给结束符）", group: "编码转换", reads: "gbk", gives: "utf-16le" },
  AnsiToUtf16: { label: "GBK → UTF-16LE（带结束符）", group: "编码转换", reads: "gbk", gives: "utf-16le", same: "GbkToUtf16" },
  GbkToUnicode: { label: "GBK → UTF-16LE（带结束符）", group: "编码转换", reads: "gbk", gives: "utf-16le", same: "GbkToUtf16" },
  TextToUtf8: { label: "GBK → UTF-8（带结束符）", group: "编码转换", reads: "gbk", gives: "utf-8" },
  Utf8ToText: { label: "UTF-8 → GBK", group: "编码转换", reads: "utf-8", gives: "gbk", same: "Utf8ToGbk", intoGbk: true },
  Utf16ToUtf8: { label: "UTF-16LE → UTF-8", group: "编码转换", reads: "utf-16le", gives: "utf-8" },
  Utf8ToUtf16: { label: "UTF-8 → UTF-16LE", group: "编码转换", reads: "utf-8", gives: "utf-16le" },
  SimplifiedToTraditional: { label: "简体 → 繁体", group: "简繁转换", reads: "gbk", gives: "gbk" },
  TraditionalToSimplified: { label: "繁体 → 简体", group: "简繁转换", reads: "gbk", gives: "gbk" },
  CharToCode: { label: "字符 → ASCII 码", group: "字符与按键", reads: "gbk", gives: "number" },
  CodeToChar: { label: "ASCII 码 → 字符", group: "字符与按键", reads: "none", gives: "gbk",
    argument: "ASCII 码（32 到 126），例如 65" },
  KeyNameToCode: { label: "键名 → 键码", group: "字符与按键", reads: "gbk", gives: "number" },
  KeyCodeToName: { label: "键码 → 键名", group: "字符与按键", reads: "none", gives: "gbk", argument: "键码，例如 13" },
  KeyNameToVirtualKey: { label: "键名 → 键码", group: "字符与按键", reads: "gbk", gives: "number", same: "KeyNameToCode" },
  VirtualKeyToName: { label: "键码 → 键名", group: "字符与按键", reads: "none", gives: "gbk", same: "KeyCodeToName",
    argument: "键码，例如 13" },
  AreaPositionCode: { label: "汉字 → 区位码", group: "汉字编码", reads: "gbk", gives: "gbk" },
  InternalCodeHex: { label: "内码（十六进制，首尾字节）", group: "汉字编码", reads: "gbk", gives: "gbk" },
  Base64Encode: { label: "Base64 编码", group: "Base64", reads: "bytes", gives: "gbk" },
  Base64Decode: { label: "Base64 解码", group: "Base64", reads: "gbk", gives: "bytes" },
};
operationInfo.DecodeWithCharset.argument = "字符集名称，例如 big5、utf-8、windows-1252";

const encodingNames = { gbk: "GBK 文本", "utf-8": "UTF-8", "utf-16le": "UTF-16LE", bytes: "字节" };
