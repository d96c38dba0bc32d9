// Access to the inlined libraries. html2canvas, qrcode and XLSX are classic scripts
// and globals from the start. pdf.js ships as ES modules only: the page carries its
// main module and its worker as inert text (<script type="text/plain" id="lib-…">)
// and this file imports them from blob URLs on first use, so a page that never reads
// a PDF never pays for parsing 1.7 MB of it.

/** @type {Promise<any>|null} */
let PDFJS_PROMISE = null;

/** The text of an inlined module library, "" when the page does not carry it. */
function libText(name) {
  const el = typeof document !== 'undefined' ? document.getElementById('lib-' + name) : null;
  return el ? el.textContent || '' : '';
}

/** pdf.js's module, with its worker running from the inlined text. @returns {Promise<any>} */
function loadPdfJs() {
  if (PDFJS_PROMISE) return PDFJS_PROMISE;
  PDFJS_PROMISE = (async () => {
    const main = libText('pdf-min');
    const worker = libText('pdf-worker-min');
    if (!main || !worker) throw new Error('pdf.js is not part of this page');
    const js = (/** @type {string} */ text) => URL.createObjectURL(new Blob([text], { type: 'text/javascript' }));
    const lib = await import(js(main));
    // Served pages run the worker as a module worker. A page opened from a file has
    // an opaque origin where module workers fail to start; pdf.js then falls back
    // to running the same worker module on the main thread, imported from this URL.
    lib.GlobalWorkerOptions.workerSrc = js(worker);
    return lib;
  })();
  PDFJS_PROMISE.catch(() => { PDFJS_PROMISE = null; });
  return PDFJS_PROMISE;
}

/** @type {any} */
let PDF_WORKER = null;

/**
 * One pdf.js worker kept for the page: reading many files in a row then starts the
 * worker (1.7 MB of script) once instead of once a file.
 * @returns {Promise<any>}
 */
async function sharedPdfWorker() {
  const lib = await loadPdfJs();
  if (!PDF_WORKER || PDF_WORKER.destroyed) PDF_WORKER = new lib.PDFWorker();
  return PDF_WORKER;
}

/**
 * Opens PDF bytes for reading with the safe options: no eval, no XFA forms, no
 * scripting (pdf.js runs document scripts only in its viewer, which we do not use).
 * @param {ArrayBuffer|Uint8Array} bytes
 * @param {{worker?: any}} [opts] a worker to run in (one of its own otherwise)
 * @returns {Promise<any>} the pdf.js document proxy
 */
async function openPdf(bytes, opts) {
  const lib = await loadPdfJs();
  const data = bytes instanceof Uint8Array ? bytes : new Uint8Array(bytes);
  const worker = opts && opts.worker ? { worker: opts.worker } : {};
  return lib.getDocument(Object.assign({ data, isEvalSupported: false, enableXfa: false, stopAtErrors: false }, worker)).promise;
}
