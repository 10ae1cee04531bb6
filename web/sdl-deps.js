// JavaScript helpers that SDL's WebAudio back end calls from its own inline JavaScript,
// which the linker cannot see: kept by depending on them here.
mergeInto(LibraryManager.library, {
  rm_web_keep_sdl_helpers__deps: ['$autoResumeAudioContext', '$dynCall'],
  rm_web_keep_sdl_helpers: function() {},
});
