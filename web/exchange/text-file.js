// Reading text files that people bring from elsewhere: bank statements, backups.
// Japanese programs still write Shift_JIS, so a file that is not valid UTF-8 is read
// as Shift_JIS.

/** The text of bytes: UTF-8 when they are valid UTF-8, else Shift_JIS (CP932). */
function decodeText(bytes) {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    try {
      return new TextDecoder('shift_jis').decode(bytes);
    } catch {
      return new TextDecoder('utf-8').decode(bytes);
    }
  }
}

/**
 * Reads a chosen file and hands its text to the callback; also returns a promise
 * of the text. A byte-order mark is dropped by the decoder.
 * @param {Blob} file
 * @param {(text: string) => void} [callback]
 */
async function readTextFile(file, callback) {
  const text = decodeText(new Uint8Array(await file.arrayBuffer()));
  if (callback) callback(text);
  return text;
}

/** A change stamp as local date and time, "2026/04/05 09:07"; "—" when there is none. */
function localStampText(stamp) {
  const d = stamp ? new Date(stamp) : null;
  if (!d || Number.isNaN(d.getTime())) return '—';
  return `${d.getFullYear()}/${pad(d.getMonth() + 1)}/${pad(d.getDate())} ${pad(d.getHours())}:${pad(d.getMinutes())}`;
}
