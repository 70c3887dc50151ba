// The page's state in its address, so that a link makes the same picture again: the depth source
// (a sample's name; files of one's own cannot travel in a link), the model's view, the settings
// that differ from their initial values, the print choices and the seed.

export function readAddress(search = location.search) {
  return Object.fromEntries(new URLSearchParams(search));
}

export function writeAddress(values) {
  const query = new URLSearchParams();
  for (const [key, value] of Object.entries(values))
    if (value !== undefined && value !== null && value !== '' && value !== false)
      query.set(key, value === true ? '1' : String(value));
  const address = `${location.pathname}?${query}`;
  history.replaceState(null, '', address);
  return new URL(address, location.href).href;
}
