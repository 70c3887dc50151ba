// The controls that place a model before the camera, with the scene layer's initial values and
// ranges, and turning by dragging or with the arrow keys.

const degreesPerPixel = 0.5;
const degreesPerKey = 5;

export function viewFields(scene) {
  return [
    { name: 'yaw', min: -360, max: 360, step: 'any', initial: 0 },
    { name: 'pitch', min: -360, max: 360, step: 'any', initial: 0 },
    { name: 'roll', min: -360, max: 360, step: 'any', initial: 0 },
    {
      name: 'fill',
      min: scene.fill.min,
      max: scene.fill.max,
      step: 0.05,
      initial: scene.fill.initial,
    },
    { name: 'fov', min: 0, max: scene.fov.max, step: 1, initial: 0 },
    {
      name: 'base',
      min: scene.base.min,
      max: scene.base.max,
      step: 1,
      initial: scene.base.initial,
    },
    {
      name: 'supersample',
      min: scene.supersample.min,
      max: scene.supersample.max,
      step: 1,
      initial: scene.supersample.initial,
    },
  ];
}

export function buildView(container, fields) {
  container.replaceChildren();
  for (const field of fields) {
    const input = Object.assign(document.createElement('input'), {
      id: `view-${field.name}`,
      type: 'number',
      min: field.min,
      max: field.max,
      step: field.step,
      value: field.initial,
    });
    const label = Object.assign(document.createElement('label'), { htmlFor: input.id });
    label.dataset.text = field.name;
    container.append(label, input);
  }
  const up = document.createElement('select');
  up.id = 'view-up';
  for (const value of ['', 'x', 'y', 'z'])
    up.append(Object.assign(document.createElement('option'), { value, textContent: value }));
  up.options[0].dataset.text = 'upNatural';
  const label = Object.assign(document.createElement('label'), { htmlFor: up.id });
  label.dataset.text = 'up';
  container.append(label, up);
}

// Only values that differ from the initial ones, so that the address stays short.
export function readView(container, fields) {
  const view = {};
  for (const field of fields) {
    const value = Number(container.querySelector(`#view-${field.name}`).value);
    if (Number.isFinite(value) && value !== field.initial) view[field.name] = value;
  }
  const up = container.querySelector('#view-up').value;
  if (up) view.up = up;
  return view;
}

export function writeView(container, fields, values) {
  for (const field of fields)
    container.querySelector(`#view-${field.name}`).value = values[field.name] ?? field.initial;
  container.querySelector('#view-up').value = values.up ?? '';
}

function turnBy(container, dyaw, dpitch) {
  for (const [name, delta] of [
    ['yaw', dyaw],
    ['pitch', dpitch],
  ]) {
    const input = container.querySelector(`#view-${name}`);
    let value = (Number(input.value) || 0) + delta;
    value = ((((value + 180) % 360) + 360) % 360) - 180; // stays within one turn either way
    input.value = Math.round(value * 10) / 10;
  }
}

// Dragging on (or arrow keys over) any of the canvases turns the model while `active()` holds.
// changed(true) while a drag goes on, changed(false) once it ends or for a key.
export function attachTurning(canvases, container, active, changed) {
  for (const canvas of canvases) {
    let last = null;
    canvas.addEventListener('pointerdown', (event) => {
      if (!active()) return;
      last = { x: event.clientX, y: event.clientY };
      try {
        canvas.setPointerCapture(event.pointerId);
      } catch {
        // a pointer the browser does not know (made by a script): no capture needed
      }
    });
    canvas.addEventListener('pointermove', (event) => {
      if (!last) return;
      turnBy(
        container,
        (event.clientX - last.x) * degreesPerPixel,
        (event.clientY - last.y) * degreesPerPixel,
      );
      last = { x: event.clientX, y: event.clientY };
      changed(true);
    });
    const end = () => {
      if (!last) return;
      last = null;
      changed(false);
    };
    canvas.addEventListener('pointerup', end);
    canvas.addEventListener('pointercancel', end);
    canvas.addEventListener('keydown', (event) => {
      const turns = {
        ArrowLeft: [-degreesPerKey, 0],
        ArrowRight: [degreesPerKey, 0],
        ArrowUp: [0, -degreesPerKey],
        ArrowDown: [0, degreesPerKey],
      };
      if (!active() || !(event.key in turns)) return;
      event.preventDefault();
      turnBy(container, ...turns[event.key]);
      changed(false);
    });
  }
}
