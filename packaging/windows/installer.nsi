; The Windows installer: both programs, installed per machine in
; Program Files\Zembrolt with the README, the Chinese guide and the pictures
; they show, with a Start-menu shortcut to the window, an entry
; among the installed programs and, unless declined (on the components page,
; or /NOPATH with /S), the folder on the machine's PATH for zembrolt-cli;
; /S installs silently, and the uninstaller removes everything it installed.
; Windows 7 SP1 and later. Its pages speak 简体中文 or English, as the
; system's language does. Built by packaging/windows/CMakeLists.txt:
;
;   makensis -INPUTCHARSET UTF8 -DVERSION=0.1.0 -DWINDOW_EXE=... -DCLI_EXE=...
;            -DREADME=... -DLICENSE=... -DDOCS=... -DICON=... -DWELCOME_BITMAP=...
;            -DHEADER_BITMAP=... -DPUBLISHER=... -DOUTFILE=... installer.nsi
;
; DOCS is a file of two macros, INSTALL_DOCS and UNINSTALL_DOCS, written by
; CMake from the list of documents the README links to: the Chinese guide and
; the pictures go to $INSTDIR\docs, where the README's links find them.

Unicode true
Target amd64-unicode
ManifestDPIAware true
RequestExecutionLevel admin
SetCompressor /SOLID lzma
; No file times in the installer's data: two builds of one commit give the
; same bytes (installed files take the time of the install).
SetDateSave off

; With SIGN_COMMAND (make release with a certificate) the uninstaller and the
; installer are signed as they are written; %1 is the file.
!ifdef SIGN_COMMAND
!uninstfinalize '${SIGN_COMMAND} "%1"' = 0
!finalize '${SIGN_COMMAND} "%1"' = 0
!endif

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include StrFunc.nsh
!include WinMessages.nsh
!include WinVer.nsh
!include /CHARSET=UTF8 "${DOCS}"

!define PRODUCT "Zembrolt"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Zembrolt"
!define ENVIRONMENT_KEY "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"

Name "${PRODUCT}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_WELCOMEFINISHPAGE_BITMAP "${WELCOME_BITMAP}"
!define MUI_HEADERIMAGE
!define MUI_HEADERIMAGE_RIGHT
!define MUI_HEADERIMAGE_BITMAP "${HEADER_BITMAP}"
!define MUI_HEADERIMAGE_UNBITMAP "${HEADER_BITMAP}"
!define MUI_COMPONENTSPAGE_NODESC
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${LICENSE}"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\zembrolt.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first language is the one used where the system's is neither.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "SimpChinese"

LangString TooOldWindows ${LANG_ENGLISH} "Zembrolt needs Windows 7 with Service Pack 1, or a later Windows."
LangString TooOldWindows ${LANG_SIMPCHINESE} "Zembrolt 需要 Windows 7 SP1 或更新的 Windows。"
LangString ProgramsSection ${LANG_ENGLISH} "Zembrolt (the window and zembrolt-cli)"
LangString ProgramsSection ${LANG_SIMPCHINESE} "Zembrolt（窗口和 zembrolt-cli）"
LangString PathSection ${LANG_ENGLISH} "add zembrolt-cli to PATH"
LangString PathSection ${LANG_SIMPCHINESE} "把 zembrolt-cli 加入 PATH"
LangString PathLeftAlone ${LANG_ENGLISH} "PATH is longer than the installer can safely change; it was left as it is."
LangString PathLeftAlone ${LANG_SIMPCHINESE} "PATH 太长，安装程序无法安全地修改，未作改动。"

; String search, for the installer and the uninstaller.
${StrStr}
${UnStrStr}

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileDescription" "${PRODUCT} setup"
VIAddVersionKey /LANG=${LANG_ENGLISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_ENGLISH} "LegalCopyright" "MIT License"

Section "$(ProgramsSection)" ProgramsSection
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "/oname=zembrolt.exe" "${WINDOW_EXE}"
  File "/oname=zembrolt-cli.exe" "${CLI_EXE}"
  File "/oname=README.md" "${README}"
  File "/oname=LICENSE.txt" "${LICENSE}"
  !insertmacro INSTALL_DOCS
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\zembrolt.exe"

  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\zembrolt.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ; In KiB, as the list of installed programs shows it.
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

; The install folder as one more entry at the end of the machine's PATH, for
; programs started after the install. The entry is remembered in the
; uninstall key, and only an entry the installer added is ever removed.
; A PATH longer than the installer's strings is left alone rather than cut.
Section "$(PathSection)" PathSection
  ClearErrors
  ReadRegStr $0 HKLM "${ENVIRONMENT_KEY}" "Path"
  ${If} ${Errors} ; longer than a string here, or missing
    DetailPrint "$(PathLeftAlone)"
    Return
  ${EndIf}
  ; The new PATH, and the old one in ";" for the search, must fit.
  StrLen $1 $0
  StrLen $2 "$INSTDIR"
  IntOp $1 $1 + $2
  IntOp $1 $1 + 3
  ${If} $1 >= ${NSIS_MAX_STRLEN}
    DetailPrint "$(PathLeftAlone)"
    Return
  ${EndIf}
  ${StrStr} $3 ";$0;" ";$INSTDIR;"
  ${If} $3 != ""
    Return ; already there, the user's own: not ours to remove later
  ${EndIf}
  StrCpy $3 $0 1 -1
  ${If} $0 == ""
  ${OrIf} $3 == ";"
    StrCpy $0 "$0$INSTDIR"
  ${Else}
    StrCpy $0 "$0;$INSTDIR"
  ${EndIf}
  WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" $0
  WriteRegStr HKLM "${UNINSTALL_KEY}" "PathEntry" "$INSTDIR"
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
SectionEnd

; A 64-bit program: the 64-bit registry and Program Files; for every user.
; Nothing older than Windows 7 SP1.
Function .onInit
  ${IfNot} ${AtLeastWin8}
    ${IfNot} ${AtLeastWin7}
    ${OrIfNot} ${AtLeastServicePack} 1
      MessageBox MB_OK|MB_ICONSTOP "$(TooOldWindows)" /SD IDOK
      SetErrorLevel 3
      Abort
    ${EndIf}
  ${EndIf}
  SetRegView 64
  SetShellVarContext all
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/NOPATH" $1
  ${IfNot} ${Errors}
    SectionSetFlags ${PathSection} 0
  ${EndIf}
FunctionEnd

Function un.onInit
  SetRegView 64
  SetShellVarContext all
FunctionEnd

; Takes the entry the installer added (PathEntry, $R0) out of PATH ($R1),
; exactly as it went in: from the end, with the ";" before it, where it
; still stands last; else wherever it now stands. The rest stays as it is.
Function un.RemovePathEntry
  StrLen $R2 $R0
  IntOp $R3 0 - $R2
  StrCpy $R4 $R1 "" $R3
  IntOp $R3 $R3 - 1
  StrCpy $R5 $R1 "" $R3
  StrLen $R6 $R1
  ${If} $R5 == ";$R0"
    IntOp $R6 $R6 - $R2
    IntOp $R6 $R6 - 1
    StrCpy $R1 $R1 $R6
  ${ElseIf} $R1 == $R0
    StrCpy $R1 ""
  ${Else}
    ${UnStrStr} $R4 ";$R1;" ";$R0;"
    ${If} $R4 != ""
      StrLen $R7 $R4
      IntOp $R6 $R6 + 2
      IntOp $R6 $R6 - $R7
      StrCpy $R5 ";$R1;" $R6
      IntOp $R2 $R2 + 1
      StrCpy $R4 $R4 "" $R2
      StrCpy $R1 "$R5$R4"
      ; without the ";" put around it for the search
      StrCpy $R1 $R1 "" 1
      StrCpy $R1 $R1 -1
    ${EndIf}
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ClearErrors
  ReadRegStr $R0 HKLM "${UNINSTALL_KEY}" "PathEntry"
  ReadRegStr $R1 HKLM "${ENVIRONMENT_KEY}" "Path"
  ${If} $R0 != ""
  ${AndIfNot} ${Errors}
    StrCpy $R8 $R1
    Call un.RemovePathEntry
    ${If} $R1 != $R8
      WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" $R1
      SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
    ${EndIf}
  ${EndIf}

  Delete "$INSTDIR\zembrolt.exe"
  Delete "$INSTDIR\zembrolt-cli.exe"
  Delete "$INSTDIR\README.md"
  Delete "$INSTDIR\LICENSE.txt"
  !insertmacro UNINSTALL_DOCS
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
