// The logo and seal images: scaled down on a canvas before they enter the document,
// and checked at boot so that a broken image never reaches a printed paper.

const IMG_MAX_WIDTH = Object.freeze({ logo: 480, seal: 300, staffSeal: 300 });
const IMG_MAX_CHARS = 500000;
const IMG_FIELD = Object.freeze({ logo: 'logo', seal: 'sealImg', staffSeal: 'staffSealImg' });
const IMG_LABEL = Object.freeze({ logo: 'ロゴ画像', seal: '社印画像', staffSeal: '担当者印章' });

function loadImage(src) {
  return new Promise((resolve, reject) => {
    const img = new Image();
    img.onload = () => resolve(img);
    img.onerror = () => reject(new Error('image'));
    img.src = src;
  });
}

/** The image as a PNG data URL no wider than maxWidth (never enlarged). */
function scaledPng(img, maxWidth) {
  const w = img.naturalWidth || img.width;
  const h = img.naturalHeight || img.height;
  const k = w > maxWidth ? maxWidth / w : 1;
  const canvas = document.createElement('canvas');
  canvas.width = Math.max(1, Math.round(w * k));
  canvas.height = Math.max(1, Math.round(h * k));
  const ctx = canvas.getContext('2d');
  if (ctx) ctx.drawImage(img, 0, 0, canvas.width, canvas.height);
  return canvas.toDataURL('image/png');
}

async function handleImgFile(file, kind) {
  if (!file || !IMG_FIELD[kind]) return;
  if (!/^image\//.test(file.type || '')) {
    toast('画像ファイルを選択してください', 'err');
    return;
  }
  let url = '';
  try {
    url = scaledPng(await loadImage(await readDataUrl(file)), IMG_MAX_WIDTH[kind]);
  } catch {
    toast('画像ファイルを選択してください', 'err');
    return;
  }
  if (url.length > IMG_MAX_CHARS) {
    toast('画像が大きすぎます。別の画像をお使いください', 'err');
    return;
  }
  S.company[IMG_FIELD[kind]] = url;
  if (!save()) return;
  const prev = document.getElementById(kind + 'Prev');
  if (prev) prev.innerHTML = '<img src="' + esc(url) + '" alt="" style="height:' + (kind === 'logo' ? 34 : 40) + 'px">';
  toast(IMG_LABEL[kind] + 'を設定しました', 'ok');
}

/** Replaces a missing or unloadable logo or seal by the built-in image. */
async function validateBrandImages() {
  if (!S || !S.company) return;
  let broken = false;
  for (const [field, builtin] of [['logo', BUILTIN_LOGO], ['sealImg', BUILTIN_SEAL]]) {
    const v = S.company[field];
    if (typeof v !== 'string' || !v) {
      S.company[field] = builtin;
      continue;
    }
    try {
      const img = await loadImage(v);
      if (!(img.naturalWidth || img.width) || !(img.naturalHeight || img.height)) throw new Error('empty');
    } catch {
      S.company[field] = builtin;
      broken = true;
    }
  }
  if (broken) save();
}

function resetImage(field, value, message) {
  S.company[field] = value;
  if (!save()) return;
  toast(message, 'ok');
  render();
}

Object.assign(ACTIONS, {
  clearLogo: () => resetImage('logo', BUILTIN_LOGO, 'ロゴを初期画像に戻しました'),
  clearSeal: () => resetImage('sealImg', BUILTIN_SEAL, '社印を初期画像に戻しました'),
  clearStaffSeal: () => resetImage('staffSealImg', '', '担当者印章を初期値（' + (S.company.staff || '') + '）に戻しました'),
});
