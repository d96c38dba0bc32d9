// Papers drawn to pictures with html2canvas: a PNG of the first paper for the
// preview, JPEGs of every paper for the batch PDF. Papers are drawn at twice their
// CSS size for sharpness, in a holder outside the visible area.

const IMAGE_WAIT_MS = 900;
const IMAGE_SETTLE_MS = 60;
const IMAGE_SCALE = 2;
const IMAGE_JPEG_QUALITY = 0.9;
const IMAGE_WINDOW_EXTRA_PX = 16;

/** Waits, in parallel, until every image inside the element has loaded or failed, each at most 900 ms. */
function awaitImages(el) {
  const imgs = Array.from(el.querySelectorAll('img'));
  return Promise.all(imgs.map((img) => new Promise((resolve) => {
    if (img.complete) { resolve(undefined); return; }
    const done = () => { clearTimeout(timer); resolve(undefined); };
    const timer = setTimeout(done, IMAGE_WAIT_MS);
    img.addEventListener('load', done, { once: true });
    img.addEventListener('error', done, { once: true });
  })));
}

/** An invisible holder with the HTML, 210 mm wide, 10,000 px left of the window. */
function paperHolder(html) {
  const holder = document.createElement('div');
  holder.setAttribute('aria-hidden', 'true');
  holder.style.cssText = 'position:fixed;left:-10000px;top:0;width:210mm;background:#fff;z-index:-1;';
  holder.innerHTML = html;
  document.body.appendChild(holder);
  return holder;
}

/**
 * One paper drawn to a canvas at scale 2. html2canvas copies the whole page, with the
 * computed style of every element, before it draws; the screen behind the holder
 * (a list of a hundred rows with their icons) took seconds a paper to copy and is
 * never drawn, so only the paper's holder is copied from the body.
 */
function drawPaper(paper) {
  paper.style.boxShadow = 'none';
  paper.style.margin = '0';
  const w = paper.offsetWidth;
  const h = paper.offsetHeight;
  return html2canvas(paper, {
    scale: IMAGE_SCALE, backgroundColor: '#ffffff', logging: false, useCORS: true,
    width: w, height: h, windowWidth: w + IMAGE_WINDOW_EXTRA_PX,
    ignoreElements: (el) => el.parentNode === document.body && !el.contains(paper),
  });
}

/**
 * Runs draw(papers) over the key's papers in an off-screen holder, which is removed
 * whatever happens. Null when the key has no paper.
 * @template T
 * @param {(papers: HTMLElement[]) => Promise<T>} draw
 * @returns {Promise<T|null>}
 */
async function withPapers(key, draw) {
  const html = docHTMLByKey(key);
  if (!html) return null;
  const holder = paperHolder(html);
  try {
    const papers = /** @type {HTMLElement[]} */ (Array.from(holder.querySelectorAll('.paper')));
    if (!papers.length) return null;
    await awaitImages(holder);
    await fontsSettled(holder);
    await new Promise((r) => setTimeout(r, IMAGE_SETTLE_MS));
    return await draw(papers);
  } finally {
    holder.remove();
  }
}

/** A canvas as a blob of the type. @returns {Promise<Blob>} */
function canvasBlob(canvas, type, quality) {
  return new Promise((resolve, reject) => {
    canvas.toBlob((b) => (b ? resolve(b) : reject(new Error('canvas export failed'))), type, quality);
  });
}

/**
 * Gives up a canvas's pixels at once. A paper at scale 2 holds about 14 MB of them,
 * which would otherwise wait for the next garbage collection; in a batch, many
 * papers' worth could pile up.
 */
function releaseCanvas(canvas) {
  canvas.width = 0;
  canvas.height = 0;
}

/** The canvas exported as the type; the canvas is released, exported or not. @returns {Promise<Blob>} */
async function exportCanvas(canvas, type, quality) {
  try {
    return await canvasBlob(canvas, type, quality);
  } finally {
    releaseCanvas(canvas);
  }
}

/** The PNG picture of the key's first paper, or null. @returns {Promise<Blob|null>} */
function renderDocImage(key) {
  return withPapers(key, async (papers) => exportCanvas(await drawPaper(papers[0]), 'image/png'));
}

/**
 * A JPEG of every paper of the key, in order, with its pixel size. Papers are drawn
 * one at a time and only the JPEG bytes are kept, so a batch holds one canvas at most.
 * @returns {Promise<{bytes: Uint8Array, w: number, h: number}[]>}
 */
async function docJpeg(key) {
  const pages = await withPapers(key, async (papers) => {
    const out = [];
    for (const paper of papers) {
      const canvas = await drawPaper(paper);
      const w = canvas.width;
      const h = canvas.height;
      const blob = await exportCanvas(canvas, 'image/jpeg', IMAGE_JPEG_QUALITY);
      out.push({ bytes: new Uint8Array(await blob.arrayBuffer()), w, h });
    }
    return out;
  });
  return pages || [];
}
