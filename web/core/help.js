// The help dialog: a short guide in Japanese, Chinese and English (Korean and
// Vietnamese read the Japanese guide, which the page translation then renders).

const HELP_GUIDE = Object.freeze({
  ja: {
    title: '使い方',
    sections: [
      ['1. 最初の設定', '「設定」で会社名・住所・電話、適格請求書の登録番号（T＋13桁）、振込先口座を入力して保存します。ロゴと印影もここで差し替えられます。'],
      ['2. 得意先と商品', '「得意先」に取引先を登録します。「商品・サービス」には51品目の単価がはじめから入っています。自社の単価に合わせて修正してください。'],
      ['2-1. 見積書の雛形', '見積書一覧の「雛形から作成」で、LEDディスプレイ設置とカラオケルーム音響の2つの雛形から見積書を作れます。'],
      ['3. 見積 → 請求 → 入金', '見積書を作成し、受注したら「請求書に変換」します。入金は請求書の「入金登録」か「入金管理」で記録し、必要なら領収書を発行します。'],
      ['4. 印刷とPDF', '帳票画面の「印刷」から印刷し、印刷先で「PDFに保存」を選ぶとPDFになります。見積書・請求書・納品書はA4、領収書はA5です。'],
      ['5. 設備台帳', '納入した機器を「設備台帳」に登録すると、保証期限と次回点検日を管理でき、保守の記録を残せます。'],
      ['6. データの保存とバックアップ', 'データはサーバーPCの data フォルダに自動保存されます。「設定」→バックアップで定期的に書き出してください。'],
      ['7. ブラウザの印刷設定', '用紙サイズを帳票に合わせ、倍率100％、余白なし、ヘッダーとフッターはオフにして印刷してください。'],
    ],
    taxTitle: '消費税について',
    tax: '税率は明細ごとに標準10％と軽減8％（飲食料品）から選べます。請求書には登録番号と税率ごとの合計・消費税額が印字されます。領収書には収入印紙の貼付欄があります。',
  },
  zh: {
    title: '使用说明',
    sections: [
      ['1. 初始设置', '在「设置」中填写公司名称、地址、电话、合格请求书登记号（T＋13位）和收款账户并保存。也可以在此更换标志和印章。'],
      ['2. 客户与商品', '在「得意先」中登记客户。「商品・服务」预置了51个品目的单价，请按本公司的价格修改。'],
      ['2-1. 报价单模板', '在报价单列表点击「从模板创建」，可用LED显示屏安装和卡拉OK包房音响两个模板制作报价单。'],
      ['3. 报价 → 请求 → 收款', '制作报价单，接单后「转换为请求书」。在请求书的「登记收款」或「收款管理」中记录收款，需要时开具收据。'],
      ['4. 打印与PDF', '在单据画面点击「打印」，在打印目标中选择「另存为PDF」即可生成PDF。报价单、请求书、交货单为A4，收据为A5。'],
      ['5. 设备台账', '把交付的设备登记到「设备台账」，可管理保修期和下次点检日，并保留维护记录。'],
      ['6. 数据保存与备份', '数据自动保存在服务器电脑的 data 文件夹中。请定期在「设置」→备份中导出。'],
      ['7. 浏览器打印设置', '纸张与单据一致，缩放100%，无边距，关闭页眉和页脚。'],
    ],
    taxTitle: '关于消费税',
    tax: '每行明细可选择标准税率10%或轻减税率8%（饮食品）。请求书上会打印登记号以及按税率的合计和税额。收据上有印花税票粘贴栏。',
  },
  en: {
    title: 'Help',
    sections: [
      ['1. Initial setup', 'Under Settings, enter the company name, address, phone, the qualified-invoice registration number (T + 13 digits) and the bank account, then save. The logo and seals can be replaced there too.'],
      ['2. Customers and items', 'Register your customers under Customers. Products & Services start with 51 items and prices; adjust them to your own prices.'],
      ['2-1. Quotation templates', 'From the quotation list, "from template" creates a quotation from one of two templates: an LED display installation or a karaoke room sound system.'],
      ['3. Quotation → invoice → payment', 'Create a quotation and convert it to an invoice when it is won. Record payments on the invoice or under Receivables and issue a receipt when needed.'],
      ['4. Printing and PDF', 'Use Print on a document page and choose "Save as PDF" as the printer to get a PDF. Quotations, invoices and delivery notes are A4; receipts are A5.'],
      ['5. Equipment register', 'Register delivered equipment to follow warranty ends and the next inspection, and to keep its maintenance history.'],
      ['6. Data and backups', 'Data is saved automatically in the data folder of the server PC. Export a backup regularly under Settings → Backup.'],
      ['7. Browser print settings', 'Paper size as the document, scale 100 %, no margins, headers and footers off.'],
    ],
    taxTitle: 'Consumption tax',
    tax: 'Each line takes the standard 10 % rate or the reduced 8 % rate (food and drink). Invoices print the registration number and the totals and tax per rate. Receipts carry a box for the revenue stamp.',
  },
});

function helpBodyHTML(g) {
  return g.sections.map(([head, text]) => '<h4 style="margin:12px 0 4px">' + esc(head) + '</h4><div>' + esc(text) + '</div>').join('') +
    '<div class="hint-box"><b>' + esc(g.taxTitle) + '</b><br>' + esc(g.tax) + '</div>';
}

/** The help dialog in the interface language. */
function openHelp() {
  const g = HELP_GUIDE[LANG === 'zh' || LANG === 'en' ? LANG : 'ja'];
  const close = { en: 'Got it', zh: '知道了' }[LANG] || '閉じる';
  const box = showModal('<div class="modal wide" role="dialog" style="max-width:700px">' + modalHead(g.title) +
    '<div class="modal-body">' + helpBodyHTML(g) + '</div>' +
    '<div class="modal-foot"><span class="spacer"></span><button type="button" class="btn primary" data-act="closeModal">' +
    esc(close) + '</button></div></div>');
  if (LANG !== 'zh' && LANG !== 'en') applyLangScope(box);
  return box;
}
