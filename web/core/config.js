// Installation configuration of the web client: the one place for the values that an
// installation supplies. Everything else the client needs is a rule in the code or
// data in the document itself.
// The company below is fictitious; its contact data uses reserved or unassigned forms.

/** @type {{
 *   company: Record<string, string>,
 *   resetCode: string,
 *   supersededEmail: string,
 *   supersededEnName: string,
 *   initialAdminPassHash: string,
 *   passHashIterations: number,
 *   fontCss: Record<string, string>,
 *   listRows: number,
 *   maxAmount: number,
 *   transferFees: readonly number[],
 *   attMaxPixels: number,
 *   attMaxImageSide: number,
 *   legacyImport: {files: number, fileMB: number, pages: number, sheetRows: number}
 * }} */
const OB_CONFIG = Object.freeze({
  // Default company profile: a new document starts with it and migration falls back
  // on it when the stored profile lacks them.
  company: Object.freeze({
    name: 'ORBELA株式会社',
    enName: 'ORBELA CO., LTD.',
    rep: '織部 蓮',
    staff: '営業部　白石 奏',
    zip: '108-0099',
    address: '東京都港区芝浦九丁目9番9号 オルベラビル3F',
    tel: '03-0000-4510',
    mobile: '090-0000-4510',
    email: 'info@orbela.example',
    regNo: 'T0000000000000',
    bankCode: '0999',
    branchCode: '099',
    bankName: 'みなと未来銀行',
    bankBranch: '芝浦支店',
    bankType: '普通',
    bankAccount: '0004510',
    bankHolder: 'オルベラ（カ',
  }),
  // Default password-reset code (meta.resetCode).
  resetCode: 'ORBELA-0000',
  // Values that migration replaces by the default profile's e-mail and
  // English name: what an earlier installation shipped.
  supersededEmail: 'info@orbela.invalid',
  supersededEnName: 'ORBELA Co.,Ltd.',
  // Stored hash of the initial administrator's password (shipped: "orbela-admin");
  // make another with `node tools/pass-hash.mjs`. A bare SHA-256 hex also works and
  // is replaced at the first sign-in. The administrator changes the password at once.
  initialAdminPassHash: 'pbkdf2-sha256$100000$b6fa425d20538eb6a047aa525ce1612b$d219a2c2ac3cefba807dd3d65326aef917ffa1dd8ec22619b44b0bab1c708f08',
  // PBKDF2 rounds of new password hashes: slow for guessing, yet a sign-in on a
  // phone stays well under a second. Stored hashes carry their own count; a
  // sign-in with fewer rounds re-hashes the password with this one.
  passHashIterations: 100000,
  // The page's own font stylesheets, served by the host from its own origin: the
  // Japanese one (Noto Sans JP) always, the others for their interface language.
  // A page opened on its own uses the device's fonts instead.
  fontCss: Object.freeze({ ja: '/fonts/fonts.css', zh: '/fonts/fonts-sc.css', ko: '/fonts/fonts-kr.css' }),
  // Rows a document list draws at first and adds with each "さらに…件を表示": a phone
  // stays quick with years of documents. Keep it above the batch PDF's 60 documents,
  // so that a batch always holds exactly the rows on the screen.
  listRows: 100,
  // Largest amount or quantity a document line takes: far beyond any real trade,
  // and every amount up to it stays an exact whole number in the page and on the host.
  maxAmount: 999999999999,
  // Transfer fees in yen a payer may keep back from a bank transfer: a credit short
  // of an invoice's rest by one of them settles the invoice, the fee booked as ours.
  transferFees: Object.freeze([440, 660, 880]),
  // Largest photo the page takes as an attachment, before it is decoded: four bytes a
  // pixel must fit a phone's tab (a 48-megapixel camera photo still does), and the
  // longest side what every browser's bitmaps hold.
  attMaxPixels: 50000000,
  attMaxImageSide: 16384,
  // Bounds of one import of old PDF and Excel documents: a folder of ten years of
  // papers fits, a stray video or a sheet of a million rows is refused by name.
  legacyImport: Object.freeze({ files: 500, fileMB: 20, pages: 50, sheetRows: 5000 }),
});
