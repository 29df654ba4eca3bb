// SDL's audio backend calls these runtime helpers from its inline JavaScript; only
// emscripten's own SDL port pulls them in, so an SDL built from source names them here.
mergeInto(LibraryManager.library, {
  engine_sdl_audio_helpers__deps: ["$autoResumeAudioContext", "$dynCall"],
  engine_sdl_audio_helpers: function () {},
});
