// The engine's settings as form controls, made from the settings description the build writes:
// each with its label, unit and a sentence on its range: the engine's own, or the page's words
// around the engine's numbers. An empty number box
// leaves the setting at the engine's initial value, which for the size may follow the pictures.

function element(tag, properties = {}, children = []) {
  const node = Object.assign(document.createElement(tag), properties);
  node.append(...children);
  return node;
}

function controlFor(rule) {
  const id = `setting-${rule.name}`;
  switch (rule.type) {
    case 'choice':
      return element(
        'select',
        { id, name: rule.name },
        rule.choices.map((choice) =>
          element('option', { value: choice, selected: choice === rule.initial }),
        ),
      );
    case 'flag':
      return element('input', { id, name: rule.name, type: 'checkbox' });
    default:
      return element('input', {
        id,
        name: rule.name,
        type: 'number',
        step: rule.type === 'whole' ? '1' : 'any',
        placeholder: rule.initial,
        ...(rule.range ? { min: rule.range.low } : {}),
        ...(rule.range && (rule.range.largeHigh ?? rule.range.high) !== null
          ? { max: rule.range.largeHigh ?? rule.range.high }
          : {}),
      });
  }
}

export function buildSettings(container, rules) {
  container.replaceChildren();
  for (const rule of rules) {
    const control = controlFor(rule);
    const help = element('p', { className: 'help', id: `${control.id}-help` });
    control.setAttribute('aria-describedby', help.id);
    const label = element('label', { htmlFor: control.id });
    label.dataset.setting = rule.name;
    container.append(label, control, help);
  }
}

export function labelSettings(container, rules, words) {
  for (const rule of rules) {
    const label = container.querySelector(`label[data-setting="${rule.name}"]`);
    const unit = rule.unit ? ` (${words.units[rule.unit] ?? rule.unit})` : '';
    label.textContent = (words.labels[rule.name] ?? rule.name) + unit;
    container.querySelector(`#setting-${rule.name}-help`).textContent = words.help(rule);
    if (rule.type === 'choice')
      for (const option of container.querySelector(`#setting-${rule.name}`).options)
        option.textContent = words.choices[option.value] ?? option.value;
  }
}

// The settings that differ from their initial values, by keyword name, typed.
export function readSettings(container, rules) {
  const values = {};
  for (const rule of rules) {
    const control = container.querySelector(`#setting-${rule.name}`);
    if (rule.type === 'flag') {
      if (control.checked) values[rule.name] = true;
    } else if (rule.type === 'choice') {
      if (control.value !== rule.initial) values[rule.name] = control.value;
    } else if (control.value.trim() !== '') {
      values[rule.name] = Number(control.value);
    }
  }
  return values;
}

export function writeSettings(container, rules, values) {
  for (const rule of rules) {
    const control = container.querySelector(`#setting-${rule.name}`);
    const value = values[rule.name];
    if (rule.type === 'flag') control.checked = value === true || value === '1' || value === 'true';
    else if (rule.type === 'choice') control.value = value ?? rule.initial;
    else control.value = value ?? '';
  }
}
