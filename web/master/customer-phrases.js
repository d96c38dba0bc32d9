// Ready-made message texts for a customer, copied into e-mail or chat.

/**
 * The greeting line: the contact person with " 様", else the honorific. A contact
 * typed with its own 様 keeps it once.
 */
function custGreeting(c) {
  const person = String((c && c.person) || '').trim();
  if (person) return /様$/.test(person) ? person : person + ' 様';
  return String((c && c.honor) || '').trim() || '御中';
}

/** The four message texts of a customer: [{ title, text }]. */
function custPhrases(c) {
  const co = (S && S.company) || {};
  const name = co.name || '';
  const rep = co.rep || '';
  const tel = co.tel || '';
  const mail = co.email || '';
  const text = (body, sign) => [custGreeting(c), '', ...body, '', ...sign].join('\n');
  const telSign = [name, 'TEL ' + tel];
  return [
    {
      title: '見積書の送付',
      text: text([
        'お世話になっております。' + name + 'の' + rep + 'です。',
        'ご依頼いただきました件につきまして、見積書を作成いたしました。添付にてご確認ください。',
        '金額・仕様のご相談はお気軽にご連絡ください。',
      ], [name, 'TEL ' + tel + '／' + mail]),
    },
    {
      title: '入金のご確認',
      text: text([
        'お世話になっております。' + name + 'です。',
        '先日ご送付した請求書について、入金の確認が取れておりません。',
        '既にお振込み済みでしたら行き違いの可能性がございますので、ご連絡ください。',
        '',
        'ご請求内容：¥{金額}／お支払期限：{期限}',
      ], telSign),
    },
    {
      title: '納品の御礼',
      text: text([
        '本日、ご注文の品を納品させていただきました。ご対応いただきありがとうございました。',
        '納品書を添付いたしますので、内容をご確認ください。',
        '不具合等ございましたら、すぐにご連絡ください。',
      ], telSign),
    },
    {
      title: '領収書の送付',
      text: text([
        'お世話になっております。' + name + 'です。',
        'ご入金を確認いたしました。領収書を添付いたします。',
        '今後ともよろしくお願いいたします。',
      ], telSign),
    },
  ];
}

/** The document's copy command on an invisible text area: the way without the clipboard API. */
function copyByCommand(text) {
  const ta = document.createElement('textarea');
  ta.value = text;
  ta.setAttribute('readonly', '');
  ta.style.cssText = 'position:fixed;top:0;left:0;width:1px;height:1px;opacity:0;';
  document.body.appendChild(ta);
  ta.select();
  let ok = false;
  try {
    ok = document.execCommand('copy');
  } catch {
    ok = false;
  }
  ta.remove();
  if (ok) toast('コピーしました', 'ok');
  else toast('コピーできませんでした。文章を長押しして選択してください', 'err');
}

/** Copies a text to the clipboard and says whether it worked. */
function copyText(text) {
  const s = String(text == null ? '' : text);
  const clip = typeof navigator !== 'undefined' && navigator.clipboard;
  if (clip && window.isSecureContext) {
    clip.writeText(s).then(() => toast('コピーしました', 'ok'), () => copyByCommand(s));
    return;
  }
  copyByCommand(s);
}

/** "customer id:index" -> copies that customer's message text. */
function copyCustPhrase(key) {
  const k = String(key || '');
  const at = k.lastIndexOf(':');
  const c = custOf(k.slice(0, at));
  const p = c ? custPhrases(c)[Number(k.slice(at + 1))] : null;
  if (p) copyText(p.text);
}

Object.assign(ACTIONS, {
  copyPhrase: (id) => copyCustPhrase(id),
});
