// Fitting a printable page (.paper) into its stage (.doc-stage) on narrow screens:
// scaled to the stage width, or full size in a scrolling stage while zoomed.

const FIT_WIDE_PX = 960;

/** Zoom mode of the document page shown (full size inside a scrolling stage). */
var PAPER_ZOOM = false;

function fitPaper() {
  const stage = /** @type {HTMLElement|null} */ ($('.doc-stage'));
  const paper = /** @type {HTMLElement|null} */ (stage && $('.paper', stage));
  if (!stage || !paper) return;
  stage.classList.toggle('zoom', PAPER_ZOOM);
  if (window.innerWidth > FIT_WIDE_PX) {
    paper.style.transform = '';
    stage.style.height = '';
    stage.style.overflow = '';
    return;
  }
  if (PAPER_ZOOM) {
    paper.style.transform = '';
    stage.style.height = Math.max(320, window.innerHeight - 250) + 'px';
    stage.style.overflow = 'auto';
    return;
  }
  const scale = Math.min(1, (stage.clientWidth - 20) / paper.offsetWidth);
  paper.style.transformOrigin = 'top left';
  paper.style.transform = 'scale(' + scale + ')';
  stage.style.height = paper.offsetHeight * scale + 20 + 'px';
  stage.style.overflow = 'hidden';
}

/** The zoomPaper action: toggles zoom, relabels its button, refits, centres when zooming in. */
function zoomPaper(button) {
  PAPER_ZOOM = !PAPER_ZOOM;
  if (button) button.textContent = PAPER_ZOOM ? '全体表示' : '拡大表示';
  fitPaper();
  const stage = /** @type {HTMLElement|null} */ ($('.doc-stage'));
  if (PAPER_ZOOM && stage) stage.scrollLeft = Math.max(0, (stage.scrollWidth - stage.clientWidth) / 2);
}

let FIT_TIMER = 0;
function refitSoon() {
  clearTimeout(FIT_TIMER);
  FIT_TIMER = setTimeout(fitPaper, 120);
}
