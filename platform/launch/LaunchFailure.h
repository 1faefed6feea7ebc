// SPDX-License-Identifier: MIT
#pragma once

#include "ProgramCall.h"

#include <QString>

#include <string>

// Why a link starts nothing, as the user reads it: what went wrong in
// Japanese, then the system's own words where it gave any
// ("プログラムが見つかりません: No such file or directory").

constexpr char kBadCommandLine[] = "コマンドラインが正しくありません";
constexpr char kNoProgram[] = "プログラムが見つかりません";
constexpr char kNotExecutable[] = "実行が許可されていません";
constexpr char kIsFolder[] = "プログラムではなくフォルダーです";
constexpr char kNoExecFormat[] = "実行できる形式のファイルではありません";
constexpr char kNoWorkFolder[] = "作業フォルダーに入れません";
constexpr char kBadDesktopEntry[] = "デスクトップエントリーが正しくありません";
constexpr char kNotApplication[] = "アプリケーションのデスクトップエントリーではありません";
constexpr char kNoTerminal[] = "端末が見つかりません";
constexpr char kCannotStart[] = "プログラムを起動できません";

// For a command line that gives no program to start (LinkCommand's nothing).
QString WhyLinkStartsNothing(const std::string& commandLine);

// For a program call that posix_spawn refused with `error`.
QString WhySpawnFailed(const ProgramCall& call, int error);
