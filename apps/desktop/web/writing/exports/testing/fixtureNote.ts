// One note holding every construct the exports know, as the note editor writes it.
export const redPixelsPng =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAgAAAAECAIAAAA8r+mnAAAAEUlEQVR4nGM4ISeHFTFQTwIAbv4ggUBHKgEAAAAASUVORK5CYII='

export const fixtureNoteHtml = [
  '<h1>Cell Biology Notes</h1>',
  '<h2>Membranes</h2>',
  '<h3>Transport</h3>',
  '<h4>Pumps</h4>',
  '<p style="text-align: center">Centred <strong>bold</strong>, <em>italic</em>, <u>under</u>, <s>struck</s>, ',
  'H<sub>2</sub>O and x<sup>2</sup> with <code>inline code</code>.</p>',
  '<p>Energy is <span data-type="inline-math" data-latex="x^2"></span> per unit.</p>',
  '<div data-type="block-math" data-latex="E = mc^2"></div>',
  '<p><span style="color: var(--color-editor-text-red); font-size: 14pt">Red text</span> and ',
  '<mark data-color="var(--color-highlight-yellow)" style="background-color: var(--color-highlight-yellow); color: inherit">highlighted</mark>',
  ' and <span style="color: #abc; font-size: 16px">pale</span>.</p>',
  '<p><a href="https://example.com/cells">A web link</a>, <a href="mailto:ada@example.com">a mail link</a> ',
  'and <a href="javascript:alert(1)">no link</a>.</p>',
  '<blockquote><p>A quoted line.</p></blockquote>',
  '<ul><li><p>First bullet</p></li><li><p>Second bullet</p><ul><li><p>Nested</p></li></ul></li></ul>',
  '<ol><li><p>Step one</p></li><li><p>Step two</p></li></ol>',
  '<ol><li><p>Again one</p></li></ol>',
  '<pre><code>const cell = 1</code></pre>',
  '<hr>',
  `<img src="${redPixelsPng}" alt="A red membrane diagram">`,
  '<img src="https://example.com/remote.png" alt="Remote picture">',
  '<p>Last line.</p>',
].join('')
