#pragma once

// The exit statuses of `gobble`, as scripts of headless runs read them.
namespace app::exit_status {

constexpr int kOk = 0;
// The window or the renderer could not start.
constexpr int kFailed = 1;
// The command line is wrong (unknown option, bad value, unknown scene or platform).
constexpr int kUsage = 2;
// A scripted action could not be carried out (its target could not be pressed); the run still ended
// and saved as usual.
constexpr int kScriptFailed = 3;
// The run played, but saving its progress at the end failed: what it changed is lost.
constexpr int kProgressNotSaved = 4;
// The game's content (maps, bot names) is missing or damaged; nothing was played.
constexpr int kContentMissing = 5;

}  // namespace app::exit_status
