// The sound worker's side of the messages: {id, kind, index} in, {id, bytes} (the WAV bytes,
// moved, not copied) out. Requests that come before the module is ready wait for it.
(function () {
  'use strict';
  const waiting = [];
  let ready = false;
  function make(request) {
    const size = Module._mixcup_synth_make(request.kind, request.index);
    const at = Module._mixcup_synth_made();
    const bytes = HEAPU8.slice(at, at + size).buffer;
    postMessage({ id: request.id, bytes }, [bytes]);
  }
  self.onmessage = (e) => { if (ready) make(e.data); else waiting.push(e.data); };
  Module.onRuntimeInitialized = () => {
    ready = true;
    waiting.splice(0).forEach(make);
  };
})();
