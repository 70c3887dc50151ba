// The page: pictures, a model or a text in, a live stereogram out, through the module's worker.

import { encodePng, geometry, render, reveal } from './dotforge.mjs';
import description from './settings.mjs';
import {
  ModelError,
  depthFromModel,
  depthFromText,
  readModel,
  sceneSettings,
} from './scene/depth.mjs';
import { readAddress, writeAddress } from './address.mjs';
import { attachTurning, buildView, readView, viewFields, writeView } from './modelView.mjs';
import { PictureError, decodePicture, drawPicture } from './pictures.mjs';
import { buildSettings, labelSettings, readSettings, writeSettings } from './settingsForm.mjs';
import { kindCaptions, preferredLanguage, spanishLabels, texts } from './texts.mjs';

Object.assign(texts.es, spanishLabels(description));
for (const [language, captions] of Object.entries(kindCaptions(description)))
  Object.assign(texts[language].choices, captions);

const samples = {
  depth: ['torus.png', 'pyramid.png', 'sphere.png', 'waves.png', 'lettering.png'],
  texture: ['stone.png', 'mosaic.png', 'sphere-colors.png'],
  model: ['trefoil.glb', 'trefoil.obj', 'pawn.stl', 'pawn.3mf', 'relief.ply', 'relief.off'],
};

const $ = (selector) => document.querySelector(selector);
const rules = description.settings;
let words = texts.en;
let fields = [];

// What is loaded. A file that fails to load leaves these as they were.
const loaded = {
  depth: null,
  depthSample: '',
  texture: null,
  textureSample: '',
  mesh: null,
  modelName: '',
  modelSample: '',
};
let shown = { image: null, dpi: 72 };
// The picture shown before `shown`: drawn, and no longer downloaded, so the next render may write
// into its memory (render's reuse) instead of a new buffer of megabytes.
let retired = null;
// The last depth picture made from a model or text, drawn and sent to render (which copies it):
// the next view of the model is written into its memory.
let spentDepth = null;
// While a model is dragged round it is drawn at one sample a pixel, which keeps up with the hand;
// the picture it comes to rest at is drawn with the supersampling asked for.
let dragging = false;

function setLanguage(language) {
  words = texts[language] ?? texts.en;
  document.documentElement.lang = language;
  $('#language').value = language;
  document.title = words.title;
  for (const node of document.querySelectorAll('[data-text]')) {
    const text = words[node.dataset.text];
    if (typeof text === 'string') node.textContent = text;
  }
  labelSettings($('#settings'), rules, words);
  $('#paper').options[0].textContent = words.paperNone;
  for (const select of ['#depth-sample', '#texture-sample', '#model-sample'])
    $(select).options[0].textContent = `(${words.none})`;
}

function fillSelect(select, values) {
  select.replaceChildren(
    ...['', ...values].map((value) =>
      Object.assign(document.createElement('option'), { value, textContent: value }),
    ),
  );
}

function showMessage(text) {
  $('#message').textContent = text;
  $('#message').hidden = !text;
}

function source() {
  return document.querySelector('input[name=source]:checked').value;
}

function showSourceControls() {
  for (const box of document.querySelectorAll('[data-source]'))
    box.hidden = box.dataset.source !== source();
}

// The engine's settings and the run's, by the module's keyword names.
function currentSettings() {
  const settings = readSettings($('#settings'), rules);
  if ($('#paper').value) settings.paper = $('#paper').value;
  for (const flag of ['guides', 'fit', 'scale_texture'])
    if ($(`#${flag}`).checked) settings[flag] = true;
  settings.seed = Number($('#seed').value) >>> 0;
  return settings;
}

function saveAddress(settings) {
  const view = source() === 'model' ? readView($('#model-view'), fields) : {};
  const link = writeAddress({
    lang: $('#language').value,
    source: source(),
    depth: source() === 'picture' ? loaded.depthSample : '',
    model: source() === 'model' ? loaded.modelSample : '',
    texture: loaded.textureSample,
    text: source() === 'text' ? $('#text').value : '',
    profile: source() === 'text' && $('#profile').value !== 'flat' ? $('#profile').value : '',
    ...view,
    ...settings,
  });
  $('#link').href = link;
}

// The last size asked for, with what it was asked for: a model turning asks again for every
// picture, with the same settings.
let lastSize = { key: null, texture: null, size: null };

async function outputSize(settings) {
  const key = JSON.stringify(settings);
  if (lastSize.key === key && lastSize.texture === loaded.texture) return lastSize.size;
  const texture = loaded.texture;
  const report = await geometry({ ...settings, texture: texture ?? undefined });
  if (report?.error)
    throw Object.assign(new Error(report.error.message), { name: report.error.name });
  const size = { width: report.Width, height: report.Height };
  lastSize = { key, texture, size };
  return size;
}

async function currentDepth(settings) {
  switch (source()) {
    case 'picture':
      return loaded.depth;
    case 'model': {
      if (!loaded.mesh) return null;
      const size = await outputSize(settings);
      try {
        const view = readView($('#model-view'), fields);
        if (dragging) view.supersample = 1;
        const reuse = spentDepth;
        spentDepth = null;
        return await depthFromModel(loaded.mesh, { ...size, ...view, reuse });
      } catch (error) {
        throw Object.assign(error, { modelName: loaded.modelName });
      }
    }
    case 'text': {
      const size = await outputSize(settings);
      try {
        return await depthFromText($('#text').value, {
          ...size,
          profile: $('#profile').value,
          font: { family: $('#font').value },
        });
      } catch (error) {
        throw Object.assign(error, { isText: true });
      }
    }
  }
  return null;
}

function explain(error) {
  if (error instanceof PictureError) return words.badPicture(error.fileName);
  if (error.isText) return words.badText(error.message);
  if (error.modelName || error instanceof ModelError)
    return words.badModel(error.modelName ?? loaded.modelName, error.message);
  return words.badSettings(error.message);
}

function showNotes(answer) {
  const items = [
    ...(answer.notes ?? []),
    ...(answer.problems ?? []).map((p) => p.message ?? String(p)),
  ];
  $('#notes').replaceChildren(
    ...items.map((note) =>
      Object.assign(document.createElement('li'), {
        textContent: typeof note === 'string' ? note : (note.message ?? JSON.stringify(note)),
      }),
    ),
  );
}

function showSize(image, dpi, settings) {
  const inches = (pixels) => (pixels / dpi).toFixed(2);
  $('#true-size').textContent = settings.paper
    ? words.trueSize(image.width, image.height, dpi, inches(image.width), inches(image.height))
    : words.sizeNote(image.width, image.height);
}

// One render at a time; changes while one runs are taken up by the next.
let running = false;
let again = false;

async function update() {
  if (running) {
    again = true;
    return;
  }
  running = true;
  do {
    again = false;
    await renderOnce();
  } while (again);
  running = false;
}

async function renderOnce() {
  const settings = currentSettings();
  saveAddress(settings);
  $('#status').textContent = words.rendering;
  try {
    const depth = await currentDepth(settings);
    if (!depth) return;
    if (again) return; // superseded before it was drawn
    drawPicture($('#depth'), depth);
    const reuse = retired;
    retired = null;
    const rendered = render(depth, { ...settings, texture: loaded.texture ?? undefined, reuse });
    if (depth !== loaded.depth) spentDepth = depth;
    const answer = await rendered;
    if (answer?.error)
      throw Object.assign(new Error(answer.error.message), { name: answer.error.name });
    if (!answer?.image || answer.stopped) return;
    retired = shown.image;
    shown = { image: answer.image, dpi: answer.dpi ?? settings.dpi ?? 72 };
    drawPicture($('#result'), answer.image);
    showNotes(answer);
    showSize(answer.image, shown.dpi, settings);
    showMessage('');
    // For the benchmark and anyone embedding the page: a picture is on screen.
    document.dispatchEvent(new CustomEvent('dotforge:rendered'));
  } catch (error) {
    if (error?.name === 'AbortError') return;
    showMessage(explain(error));
  } finally {
    $('#status').textContent = words.ready;
  }
}

async function fetchSample(name) {
  const response = await fetch(`samples/${name}`);
  if (!response.ok) throw new PictureError(name);
  return new File([await response.blob()], name);
}

// Each loader changes what is loaded only once the file has been read whole.
const loaders = {
  async depth(file, sample = '') {
    loaded.depth = await decodePicture(file, file.name);
    loaded.depthSample = sample;
  },
  async texture(file, sample = '') {
    loaded.texture = file ? await decodePicture(file, file.name) : null;
    loaded.textureSample = sample;
  },
  async model(file, sample = '') {
    try {
      loaded.mesh = await readModel(await file.arrayBuffer(), file.name);
    } catch (error) {
      throw Object.assign(error, { modelName: file.name });
    }
    loaded.modelName = file.name;
    loaded.modelSample = sample;
  },
};

async function load(kind, file, sample) {
  try {
    await loaders[kind](file, sample);
    showMessage('');
    update();
  } catch (error) {
    showMessage(explain(error));
  }
}

function wireFiles() {
  for (const kind of ['depth', 'texture', 'model']) {
    $(`#${kind}-file`).addEventListener('change', (event) => {
      const file = event.target.files[0];
      if (file) load(kind, file, '');
    });
    $(`#${kind}-sample`).addEventListener('change', async (event) => {
      const name = event.target.value;
      if (!name && kind === 'texture') return load('texture', null, '');
      if (name) load(kind, await fetchSample(name), name);
    });
  }
  for (const zone of document.querySelectorAll('[data-drop]')) {
    zone.addEventListener('dragover', (event) => {
      event.preventDefault();
      zone.classList.add('over');
    });
    zone.addEventListener('dragleave', () => zone.classList.remove('over'));
    zone.addEventListener('drop', (event) => {
      event.preventDefault();
      zone.classList.remove('over');
      const file = event.dataTransfer.files[0];
      if (!file) return;
      if (zone.dataset.drop === 'reveal') revealFile(file);
      else load(zone.dataset.drop, file, '');
    });
  }
}

async function revealFile(file) {
  try {
    const picture = await decodePicture(file, file.name);
    const settings = $('#reveal-settings').checked ? currentSettings() : {};
    delete settings.seed;
    const answer = await reveal(picture, settings);
    if (answer?.error) throw new Error(answer.error.message);
    drawPicture($('#revealed'), answer.depth);
    showMessage('');
  } catch (error) {
    if (error?.name === 'AbortError') return;
    showMessage(
      error instanceof PictureError
        ? words.badPicture(error.fileName)
        : words.revealFailed(error.message),
    );
  }
}

async function download() {
  if (!shown.image) return;
  const bytes = await encodePng(shown.image, { dpi: shown.dpi });
  const link = Object.assign(document.createElement('a'), {
    href: URL.createObjectURL(new Blob([bytes], { type: 'image/png' })),
    download: 'dotforge.png',
  });
  link.click();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

async function restore(address) {
  writeSettings($('#settings'), rules, address);
  if (address.paper) $('#paper').value = address.paper;
  for (const flag of ['guides', 'fit', 'scale_texture'])
    $(`#${flag}`).checked = address[flag] === '1';
  $('#seed').value = address.seed ?? 1;
  writeView($('#model-view'), fields, address);
  if (address.text) $('#text').value = address.text;
  if (address.profile) $('#profile').value = address.profile;
  const kind = address.source ?? 'picture';
  document.querySelector(`input[name=source][value=${CSS.escape(kind)}]`).checked = true;
  showSourceControls();
  const loads = [];
  const depthName = address.depth ?? (kind === 'picture' ? samples.depth[0] : '');
  for (const [key, name] of [
    ['depth', depthName],
    ['texture', address.texture],
    ['model', address.model],
  ]) {
    if (!name || !samples[key].includes(name)) continue;
    $(`#${key}-sample`).value = name;
    loads.push(fetchSample(name).then((file) => loaders[key](file, name)));
  }
  try {
    await Promise.all(loads);
  } catch (error) {
    showMessage(explain(error));
  }
}

async function start() {
  const address = readAddress();
  buildSettings($('#settings'), rules);
  fillSelect($('#paper'), description.papers);
  const seed = description.runOptions.find((option) => option.name === 'seed');
  Object.assign($('#seed'), { min: seed.range.low, max: seed.range.high });
  fillSelect($('#depth-sample'), samples.depth);
  fillSelect($('#texture-sample'), samples.texture);
  fillSelect($('#model-sample'), samples.model);
  fields = viewFields(await sceneSettings());
  buildView($('#model-view'), fields);
  setLanguage(address.lang ?? preferredLanguage());
  await restore(address);

  $('#language').addEventListener('change', (event) => {
    setLanguage(event.target.value);
    saveAddress(currentSettings());
  });
  for (const radio of document.querySelectorAll('input[name=source]'))
    radio.addEventListener('change', () => {
      showSourceControls();
      update();
    });
  $('#controls').addEventListener('input', (event) => {
    if (event.target.type !== 'file' && !event.target.id.endsWith('-sample')) update();
  });
  $('#new-seed').addEventListener('click', () => {
    $('#seed').value = crypto.getRandomValues(new Uint32Array(1))[0];
    update();
  });
  $('#download').addEventListener('click', download);
  $('#reveal-file').addEventListener(
    'change',
    (event) => event.target.files[0] && revealFile(event.target.files[0]),
  );
  wireFiles();
  attachTurning(
    [$('#result'), $('#depth')],
    $('#model-view'),
    () => source() === 'model' && loaded.mesh !== null,
    (moving) => {
      dragging = moving;
      update();
    },
  );
  await update();
  document.body.dataset.ready = 'true';
}

start();
