// The page's words in English and Spanish. Setting labels go by the module's keyword names; the
// Spanish ones are the classic window's own where it had them, and those of the run's and the
// model's options come from their rows in the module's description (spanishLabels below).

export const texts = {
  en: {
    title: 'Dotforge: autostereograms in your browser',
    intro:
      'Drop a depth picture, a 3D model or type a text; the stereogram follows every change. Nothing leaves your computer.',
    language: 'Language',
    source: 'Depth from',
    sourcePicture: 'a depth picture',
    sourceModel: 'a 3D model',
    sourceText: 'a text',
    depthFile: 'Depth picture (lighter is nearer)',
    textureFile: 'Texture or colour picture',
    modelFile: 'Model (OBJ, STL, PLY, glTF, GLB, OFF, 3MF)',
    sample: 'or a sample',
    none: 'none',
    text: 'Text',
    profile: 'Profile',
    profileFlat: 'flat',
    profileRound: 'round',
    font: 'Font family (CSS)',
    yaw: 'Yaw (degrees)',
    pitch: 'Pitch (degrees)',
    roll: 'Roll (degrees)',
    fill: 'Fill (share of the smaller side)',
    fov: 'Field of view (degrees, 0: orthographic)',
    base: 'Base (grey of the farthest point)',
    supersample: 'Supersampling (samples a pixel along each side)',
    up: 'Up axis',
    upNatural: "the file kind's",
    turnHint:
      'Drag the result or the depth picture, or use the arrow keys on them, to turn the model.',
    settings: 'Settings',
    print: 'Print',
    paper: 'Paper size',
    paperNone: 'none (pixels)',
    guides: 'Guide dots above the picture',
    fit: 'Fit the depth picture to the output',
    scale_texture: 'Scale the texture to the pattern',
    seed: 'Seed',
    newSeed: 'New seed',
    result: 'Stereogram',
    depth: 'Depth picture',
    download: 'Download PNG',
    link: 'Link to this picture',
    reveal: 'Reveal',
    revealFile: 'Stereogram to reveal',
    revealHint:
      "Drop anyone's stereogram: the hidden depth comes back. With the settings above given, as they were when it was made.",
    revealUseSettings: 'Use the settings above',
    revealed: 'Revealed depth',
    rendering: 'Rendering…',
    ready: 'Ready',
    notes: 'Notes',
    trueSize: (w, h, dpi, win, hin) =>
      `True size: ${w} x ${h} pixels at ${dpi} DPI print ${win} x ${hin} inches; print at 100 % (no “fit to page”).`,
    sizeNote: (w, h) => `${w} x ${h} pixels`,
    badPicture: (name) =>
      `“${name}” is not a picture this page can read (PNG, JPEG, BMP, GIF, WebP). What was loaded before is kept.`,
    badModel: (name, why) =>
      `The model “${name}” cannot be used: ${why}. What was loaded before is kept.`,
    badText: (why) => `The text cannot be drawn: ${why}.`,
    badSettings: (why) => `These settings cannot make a picture: ${why}. The last picture is kept.`,
    revealFailed: (why) => `No depth could be found in this picture: ${why}.`,
    needTexture: 'This kind needs a texture or colour picture: choose one above.',
    settingHelp: 'Range and meaning',
    units: { pixels: 'pixels', inches: 'inches', 'pixels per inch': 'pixels per inch' },
    // The engine's own sentence: meaning, range, clamp and initial value.
    help: (rule) => rule.description,
    labels: {
      large: 'Large size limit (prints)',
      cross_eyed: 'Cross-eyed viewing',
      kind: 'Kind of stereogram',
      blur: 'Blur',
      dot_intensity: 'Dot intensity',
      dot_color: 'Random dot colours',
      oversampling: 'Oversampling',
      observ_distance: 'Viewing distance',
      max_depth: 'Far plane depth',
      min_depth: 'Near depth',
      dpi: 'DPI',
      height: 'Height',
      width: 'Width',
      separation: 'Separation',
    },
    choices: {
      none: 'none',
      light: 'light',
      medium: 'medium',
      heavy: 'heavy',
      bw: 'black and white',
      rgb: 'RGB colour',
    },
  },
  es: {
    title: 'Dotforge: autoestereogramas en el navegador',
    intro:
      'Suelta una imagen de profundidad, un modelo 3D o escribe un texto; el estereograma sigue cada cambio. Nada sale de tu ordenador.',
    language: 'Idioma',
    source: 'Profundidad desde',
    sourcePicture: 'una imagen de profundidad',
    sourceModel: 'un modelo 3D',
    sourceText: 'un texto',
    depthFile: 'Imagen de profundidad (más claro, más cerca)',
    textureFile: 'Textura o imagen de color',
    modelFile: 'Modelo (OBJ, STL, PLY, glTF, GLB, OFF, 3MF)',
    sample: 'o un ejemplo',
    none: 'ninguno',
    text: 'Texto',
    profileFlat: 'plano',
    profileRound: 'redondeado',
    font: 'Familia de letra (CSS)',
    upNatural: 'el del tipo de fichero',
    turnHint:
      'Arrastra el resultado o la imagen de profundidad, o usa las flechas sobre ellos, para girar el modelo.',
    settings: 'Opciones',
    print: 'Impresión',
    paperNone: 'ninguno (píxeles)',
    newSeed: 'Nueva semilla',
    result: 'Estereograma',
    depth: 'Imagen de profundidad',
    download: 'Descargar PNG',
    link: 'Enlace a esta imagen',
    reveal: 'Revelar',
    revealFile: 'Estereograma a revelar',
    revealHint:
      'Suelta cualquier estereograma: vuelve la profundidad oculta. Con las opciones de arriba, tal como se hizo.',
    revealUseSettings: 'Usar las opciones de arriba',
    revealed: 'Profundidad revelada',
    rendering: 'Generando…',
    ready: 'Listo',
    notes: 'Notas',
    trueSize: (w, h, dpi, win, hin) =>
      `Tamaño real: ${w} x ${h} píxeles a ${dpi} DPI se imprimen a ${win} x ${hin} pulgadas; imprime al 100 % (sin «ajustar a la página»).`,
    sizeNote: (w, h) => `${w} x ${h} píxeles`,
    badPicture: (name) =>
      `«${name}» no es una imagen que esta página pueda leer (PNG, JPEG, BMP, GIF, WebP). Se conserva lo cargado antes.`,
    badModel: (name, why) =>
      `El modelo «${name}» no se puede usar: ${why}. Se conserva lo cargado antes.`,
    badText: (why) => `El texto no se puede dibujar: ${why}.`,
    badSettings: (why) =>
      `Con estas opciones no se puede hacer la imagen: ${why}. Se conserva la última imagen.`,
    revealFailed: (why) => `No se encontró profundidad en esta imagen: ${why}.`,
    needTexture: 'Este tipo necesita una textura o imagen de color: elige una arriba.',
    settingHelp: 'Rango y significado',
    units: { pixels: 'píxeles', inches: 'pulgadas', 'pixels per inch': 'píxeles por pulgada' },
    // What each setting means, in words; its numbers come from the engine's description.
    meanings: {
      large:
        'Límite de tamaño grande, para imprimir: permite un ancho, un alto y un total de píxeles mucho mayores que los clásicos',
      cross_eyed: 'Para ver con los ojos cruzados: cerca y lejos se intercambian',
      kind: 'Tipo de estereograma',
      blur: 'Variación al azar que se añade a cada separación',
      dot_intensity: 'Puntos en blanco y negro: N+1 de cada 100 puntos nuevos son negros',
      dot_color: 'Puntos aleatorios en blanco y negro o en color',
      oversampling:
        'Columnas calculadas por cada píxel de salida en los tipos texturados; siempre 1 en puntos aleatorios rápidos y puntos coloreados',
      observ_distance: 'Distancia de observación delante de la imagen',
      max_depth: 'Distancia del plano lejano (negro) detrás de la imagen',
      min_depth: 'Distancia detrás de la imagen a la que se acerca el blanco',
      dpi: 'Píxeles de salida por pulgada; se aplica antes del ancho y el alto, y si es mayor que uno de ellos pasa a ser la mitad de ese lado',
      height:
        'Alto de salida; sin valor, el de la imagen de profundidad si es mayor, y una imagen de profundidad más alta se recorta alrededor de su centro',
      width:
        'Ancho de salida; sin valor, el de la imagen de profundidad si es mayor, y una imagen de profundidad más ancha se recorta alrededor de su centro',
      separation:
        'Ancho del patrón en el plano lejano; fija la profundidad lejana a juego, y acerca la cercana si quedaría detrás',
    },
    help(rule) {
      const sentences = [this.meanings[rule.name] ?? rule.description];
      const range = rule.range;
      if (range) {
        let words = range.high === null ? `Desde ${range.low}` : `De ${range.low} a ${range.high}`;
        if (range.largeHigh !== null) words += `, hasta ${range.largeHigh} con el límite grande`;
        if (range.belowLow !== range.low)
          words += `; por debajo de ${range.low} se toma ${range.belowLow}`;
        sentences.push(range.high === null ? words : `${words}; fuera del rango se ajusta`);
      }
      const initial =
        rule.type === 'choice'
          ? (this.choices[rule.initial] ?? rule.initial)
          : rule.type === 'flag'
            ? 'no'
            : rule.initial;
      sentences.push(`Valor inicial: ${initial}`);
      return `${sentences.join('. ')}.`;
    },
    labels: {
      large: 'Límite de tamaño grande (impresión)',
      cross_eyed: 'Visión cruzada',
      kind: 'Tipo de Estereograma',
      blur: 'Suavizado',
      dot_intensity: 'Intensidad de los puntos',
      dot_color: 'Colores de Puntos Aleatorios',
      oversampling: 'Sobremuestreo',
      observ_distance: 'Distancia de observación',
      max_depth: 'Máxima profundidad 3D',
      min_depth: 'Mínima Profundidad 3D',
      dpi: 'DPI (Resolución)',
      height: 'Alto',
      width: 'Ancho',
      separation: 'Separación',
    },
    choices: {
      none: 'No',
      light: 'Suave',
      medium: 'Medio',
      heavy: 'Fuerte',
      bw: 'Blanco y Negro',
      rgb: 'Color RGB',
    },
  },
};

// The browser's first language we have, else English.
export function preferredLanguage(languages = globalThis.navigator?.languages ?? []) {
  for (const tag of languages) {
    const base = tag.toLowerCase().split('-')[0];
    if (base in texts) return base;
  }
  return 'en';
}

// The kinds' captions, in each language, as their rows give them.
export function kindCaptions(description) {
  return {
    en: Object.fromEntries(description.kinds.map((kind) => [kind.name, kind.caption])),
    es: Object.fromEntries(description.kinds.map((kind) => [kind.name, kind.spanishCaption])),
  };
}

// The Spanish labels the operations' rows give their options, by keyword.
export function spanishLabels(description) {
  const labels = {};
  for (const option of [...description.runOptions, ...description.sceneOptions])
    if (option.spanishLabel) labels[option.name] = option.spanishLabel;
  return labels;
}
