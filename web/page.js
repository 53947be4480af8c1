// The page around the game: what to run (from the address), the canvas, the first touch
// (sound, full screen), the data folder on hiding, the offline worker, and problems shown.
//
// Address parameters: scene=N starts in scene N; autopilot=N plays level N's solution
// (content/solutions/levelNN.json); solution=NAME plays content/solutions/NAME.json from
// scene N (default 0, the menu); speed=K runs K game frames per frame drawn.
'use strict';
(function () {
  var params = new URLSearchParams(location.search);
  var canvas = document.getElementById('canvas');
  var status = document.getElementById('status');
  var problem = document.getElementById('problem');
  var fullscreen = document.getElementById('fullscreen');

  function whole(name, min) {
    var v = params.get(name);
    return v !== null && /^[0-9]+$/.test(v) && Number(v) >= min ? Number(v) : null;
  }
  function show(text) {
    problem.textContent = text;
    problem.style.display = 'block';
  }

  var lastProblem = null;
  var args = ['--window', '--data-dir', '/data', '--content', '/content'];
  var level = whole('autopilot', 1);
  var scene = whole('scene', 0);
  var speed = whole('speed', 1);
  var solution = params.get('solution');
  if (level !== null) {
    args.push('--scene', String(level), '--autopilot', '/content/solutions/level' + (level < 10 ? '0' : '') + level + '.json');
  } else if (solution !== null && /^[a-z0-9-]+$/.test(solution)) {
    args.push('--scene', String(scene === null ? 0 : scene), '--autopilot', '/content/solutions/' + solution + '.json');
  } else if (scene !== null) {
    args.push('--scene', String(scene));
  }
  if (speed !== null) args.push('--frames-per-draw', String(speed));

  window.shapesPage = { loadStart: performance.now(), firstFrameMs: null };
  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (t) { console.log(t); },
    printErr: function (t) {
      console.error(t);
      if (/^game: /.test(t)) lastProblem = t.slice(6);  // the game's own words for why it stops
    },
    onStorageFailure: function (why) { show('Progress will not be kept: ' + why); },
    onAbort: function (why) { show('The game stopped: ' + why); },
    setStatus: function (t) { status.textContent = t || 'Loading…'; },
  };

  // The game publishes its state once a frame; the first one means the first frame is up.
  Object.defineProperty(window, 'shapesState', {
    configurable: true,
    get: function () { return this._shapesState; },
    set: function (s) {
      this._shapesState = s;
      if (s && s.exitCode !== null && s.exitCode !== 0) {
        status.style.display = 'none';
        show('The game stopped: ' + (lastProblem || 'exit code ' + s.exitCode));
      }
      if (window.shapesPage.firstFrameMs === null && s && s.frames > 0) {
        window.shapesPage.firstFrameMs = performance.now() - window.shapesPage.loadStart;
        status.style.display = 'none';
      }
    },
  });

  // Browsers start sound only from a gesture, and phones want it inside the touch's end.
  function resumeSound() {
    var sdl = window.Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeSound, true);
  });

  // Full screen is offered (a button for a few seconds) after the first tap, where the
  // browser has it and the game is not already installed full screen.
  var standalone = window.matchMedia && window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
  var offered = false;
  document.addEventListener('touchend', function () {
    if (offered || standalone || !document.fullscreenEnabled || document.fullscreenElement) return;
    offered = true;
    fullscreen.style.display = 'block';
    setTimeout(function () { fullscreen.style.display = 'none'; }, 6000);
  }, true);
  fullscreen.addEventListener('click', function () {
    fullscreen.style.display = 'none';
    var request = document.documentElement.requestFullscreen({ navigationUI: 'hide' });
    if (request && request.catch) request.catch(function () {});
  });

  // No scrolling, rubber-banding or pinch zoom of the page itself.
  document.addEventListener('touchmove', function (e) { if (e.target === canvas) e.preventDefault(); }, { passive: false });
  document.addEventListener('gesturestart', function (e) { e.preventDefault(); });

  // A hidden page gets no more frames, so the game hears of it only on its return: the sound
  // is stopped here at once (and started again on return), and the saves go to storage.
  function flush() { if (window.Module.shapesFlushStorage) window.Module.shapesFlushStorage(); }
  document.addEventListener('visibilitychange', function () {
    var sdl = window.Module.SDL2, audio = sdl && sdl.audioContext;
    if (document.hidden) {
      flush();
      if (audio && audio.state === 'running') audio.suspend();
    } else if (audio && audio.state === 'suspended') {
      audio.resume();
    }
  });
  window.addEventListener('pagehide', flush);

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    navigator.serviceWorker.register('worker.js').catch(function (e) { console.warn('offline worker: ' + e); });
  }
})();
