// The kit gallery in real Chromium, light and dark: every token resolves, sizes and
// custom rules hold, and screenshots are kept under test-results/gallery/.
import assert from 'node:assert/strict'
import { rm } from 'node:fs/promises'
import { launchBrowser } from './lib/browser.mjs'
import { buildGallery } from './lib/build-gallery.mjs'
import { serveDirectory } from './lib/serve.mjs'
import { artefactPath } from './lib/artefacts.mjs'
import { createChecks } from './lib/checks.mjs'

const { check, finish } = createChecks('gallery')
const galleryDir = await buildGallery()
const server = await serveDirectory(galleryDir)
const { context, close } = await launchBrowser()
const page = await context.newPage()
const pageErrors = []
page.on('pageerror', (error) => pageErrors.push(error.message))

async function open(query) {
  await page.goto(`${server.url}/${query}`)
  await page.waitForSelector('main')
  await page.evaluate(() => document.fonts.ready)
}

// Computed colour of a CSS colour expression, as the browser resolves it here.
function colourOf(expression) {
  return page.evaluate((value) => {
    const probe = document.createElement('div')
    probe.style.color = value
    document.body.append(probe)
    const colour = getComputedStyle(probe).color
    probe.remove()
    return colour
  }, expression)
}

// WCAG contrast of each kit button's text against what it is drawn on: colours are read
// back through a canvas (so any CSS colour space counts), and see-through backgrounds are
// laid over those behind them, down to the page.
function buttonContrasts() {
  return page.$$eval('[data-gallery-row] [data-gallery$="-default"]', (buttons) => {
    const canvas = document.createElement('canvas')
    canvas.width = canvas.height = 1
    const paint = canvas.getContext('2d', { willReadFrequently: true })
    const rgba = (colour) => {
      paint.clearRect(0, 0, 1, 1)
      paint.fillStyle = colour
      paint.fillRect(0, 0, 1, 1)
      const [r, g, b, a] = paint.getImageData(0, 0, 1, 1).data
      return [r, g, b, a / 255]
    }
    const over = (/** @type {number[]} */ [r, g, b, a], /** @type {number[]} */ [br, bg, bb]) => [
      r * a + br * (1 - a),
      g * a + bg * (1 - a),
      b * a + bb * (1 - a),
    ]
    const backdrop = (element) => {
      const layers = []
      for (let at = element; at; at = at.parentElement) layers.push(rgba(getComputedStyle(at).backgroundColor))
      let colour = [255, 255, 255]
      for (const layer of layers.reverse()) colour = over(layer, colour)
      return colour
    }
    const luminance = (rgb) => {
      const [r, g, b] = rgb.map((v) => {
        const c = v / 255
        return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4
      })
      return 0.2126 * r + 0.7152 * g + 0.0722 * b
    }
    return buttons.map((button) => {
      const background = backdrop(button)
      const text = over(rgba(getComputedStyle(button).color), background)
      const [light, dark] = [luminance(text), luminance(background)].sort((a, b) => b - a)
      return { button: button.dataset.gallery, ratio: Math.round(((light + 0.05) / (dark + 0.05)) * 100) / 100 }
    })
  })
}

const style = (selector, property) =>
  page.$eval(selector, (element, name) => getComputedStyle(element).getPropertyValue(name), property)

// Every var(--name) the stylesheets read, less those set at run time or scoped to an element.
function unresolvedVariables() {
  return page.evaluate(() => {
    // Set at run time on the elements that read them: Tailwind's, Radix's and ours, and pdf.js's
    // text and annotation layers (scale and font sizes per page, highlight colours per layer).
    const runtime =
      /^--(tw-|radix-|app-checkbox-|total-scale-factor$|min-font-size|text-scale-factor$|font-height$|rotate$|scale-x$|highlight-)/
    const names = new Set()
    const walk = (rules) => {
      for (const rule of rules) {
        for (const match of rule.cssText.matchAll(/var\(\s*(--[\w-]+)\s*(,?)/g)) {
          if (match[2] !== ',' && !runtime.test(match[1])) names.add(match[1])
        }
        if (rule.cssRules) walk(rule.cssRules)
      }
    }
    for (const sheet of document.styleSheets) walk(sheet.cssRules)
    const root = getComputedStyle(document.documentElement)
    return [...names].filter((name) => {
      const value = root.getPropertyValue(name).trim()
      return value === '' || value.includes('var(')
    })
  })
}

for (const theme of ['light', 'dark']) {
  await open(`?theme=${theme}`)

  await check(`${theme}: every variable the stylesheet reads is defined`, async () => {
    assert.deepEqual(await unresolvedVariables(), [])
  })

  await check(`${theme}: all 116 colour tokens resolve to colours`, async () => {
    const swatches = await page.$$eval('[data-token]', (elements) =>
      elements.map((element) => ({
        name: element.dataset.token,
        raw: getComputedStyle(document.documentElement).getPropertyValue(element.dataset.token).trim(),
        colour: getComputedStyle(element).backgroundColor,
      })),
    )
    assert.equal(swatches.length, 116)
    const broken = swatches.filter((s) => s.raw === '' || s.raw.includes('var(') || s.colour === 'rgba(0, 0, 0, 0)')
    assert.deepEqual(broken, [])
  })

  await check(`${theme}: the visualiser triples are there`, async () => {
    const triples = await page.evaluate(() => {
      const root = getComputedStyle(document.documentElement)
      return [
        root.getPropertyValue('--visualiser-colour-light').trim(),
        root.getPropertyValue('--visualiser-colour-dark').trim(),
      ]
    })
    assert.deepEqual(triples, ['45, 36, 56', '255, 255, 255'])
  })

  await check(`${theme}: both faces are loaded`, async () => {
    const loaded = await page.evaluate(() =>
      [...document.fonts].filter((face) => face.status === 'loaded').map((face) => face.family.replaceAll('"', '')),
    )
    assert.ok(loaded.includes('Manrope'), `loaded: ${loaded}`)
    assert.ok(loaded.includes('PP Woodland'), `loaded: ${loaded}`)
    assert.match(await style('h1', 'font-family'), /PP Woodland/)
    assert.match(await style('body', 'font-family'), /Manrope/)
  })

  await check(`${theme}: every button variant's text meets WCAG AA contrast (4.5:1)`, async () => {
    const contrasts = await buttonContrasts()
    assert.equal(contrasts.length, 6)
    assert.deepEqual(
      contrasts.filter((c) => c.ratio < 4.5),
      [],
    )
  })

  await check(`${theme}: the tooltip is a white bubble with dark text`, async () => {
    await open(`?theme=${theme}&scene=overlays`)
    assert.equal(
      await style('[data-slot=tooltip-content]', 'background-color'),
      await colourOf('var(--color-surface-white)'),
    )
    assert.equal(await style('[data-slot=tooltip-content]', 'color'), await colourOf('var(--color-surface-dark)'))
  })

  for (const scene of ['kit', 'overlays', 'form-dialog', 'confirm-dialog', 'dialog-parts', 'side-panel']) {
    await open(`?theme=${theme}&scene=${scene}`)
    await page.waitForTimeout(250) // let enter animations finish before the picture
    await page.screenshot({ path: await artefactPath('gallery', `${scene}-${theme}.png`), fullPage: true })
  }
}

await open('?theme=light')

await check('switching the class re-colours primary without a reload', async () => {
  const primary = () => colourOf('var(--color-primary)')
  const onPrimary = () => colourOf('var(--color-primary-foreground)')
  assert.equal(await primary(), await colourOf('oklch(45.9% 0.189 306.3)'))
  assert.equal(await onPrimary(), await colourOf('oklch(100% 0 0)'))
  await page.evaluate(() => document.documentElement.classList.add('dark'))
  assert.equal(await primary(), await colourOf('oklch(71.4% 0.09 310.1)'))
  assert.equal(await onPrimary(), await colourOf('oklch(21.1% 0.036 303.9)'))
  await page.evaluate(() => document.documentElement.classList.remove('dark'))
})

await check('button heights: default 2.5rem, caller h-14 3.5rem', async () => {
  assert.equal(await style('[data-gallery=button-default-default]', 'height'), '40px')
  assert.equal(await style('[data-gallery=button-default-sm]', 'height'), '32px')
  assert.equal(await style('[data-gallery=button-default-lg]', 'height'), '48px')
  assert.equal(await style('[data-gallery=button-caller-classes]', 'height'), '56px')
  assert.equal(await style('[data-gallery=button-caller-classes]', 'width'), '192px')
})

await check('a small select trigger is 2.25rem and shows its placeholder muted', async () => {
  assert.equal(await style('[data-gallery=select-sm]', 'height'), '36px')
  assert.equal(await style('[data-gallery=select-placeholder]', 'height'), '44px')
  assert.equal(
    await style('[data-gallery=select-placeholder]', 'color'),
    await colourOf('var(--color-muted-foreground)'),
  )
})

await check('a selected table row has the muted background', async () => {
  const expected = await page.evaluate(() => {
    const probe = document.createElement('div')
    probe.style.backgroundColor = 'var(--color-muted)'
    document.body.append(probe)
    const colour = getComputedStyle(probe).backgroundColor
    probe.remove()
    return colour
  })
  assert.equal(await style('[data-gallery=row-selected]', 'background-color'), expected)
})

await check('custom rules beat utilities on a mosaic window and a list check box', async () => {
  const card = await page.evaluate(() => {
    const probe = document.createElement('div')
    probe.style.backgroundColor = 'var(--color-card)'
    document.body.append(probe)
    const colour = getComputedStyle(probe).backgroundColor
    probe.remove()
    return colour
  })
  assert.equal(await style('[data-gallery=mosaic-window]', 'background-color'), card)
  assert.equal(await style('[data-gallery=checkbox-utility]', 'background-color'), 'rgba(0, 0, 0, 0)')
})

await check('native buttons do not grow on hover; an asChild link does', async () => {
  await page.hover('[data-gallery=button-native]')
  assert.equal(await style('[data-gallery=button-native]', 'scale'), '1')
  await page.hover('[data-gallery=button-as-child]')
  // The scale transitions; wait for it to settle rather than read a value mid-way.
  await page.waitForFunction(
    () => getComputedStyle(document.querySelector('[data-gallery=button-as-child]')).scale === '1.05',
    null,
    { timeout: 5000 },
  )
})

const backButton = 'button:has(> svg.lucide-chevron-left)'
for (const [
  width,
  height,
  padding,
  toolbar,
  narrow,
  extraSmall,
] of /** @type {[number, string, string, string, boolean, boolean][]} */ ([
  [400, '20px', '4px', '24px', true, true],
  [450, '20px', '4px', '24px', true, true],
  [600, '20px', '8px', '24px', true, false],
  [640, '20px', '8px', '24px', true, false],
  [641, '40px', '12px', '48px', false, false],
  [700, '40px', '12px', '48px', false, false],
])) {
  await check(
    `at ${width}px: back button ${height} high, ${padding} side padding, mosaic toolbar ${toolbar}`,
    async () => {
      await page.setViewportSize({ width, height: 800 })
      assert.equal(await style(backButton, 'height'), height)
      assert.equal(await style(backButton, 'padding-left'), padding)
      assert.equal(await style('[data-gallery=mosaic-toolbar]', 'height'), toolbar)
      const flags = await page.evaluate(() => [
        matchMedia('(max-width: 640px)').matches,
        matchMedia('(max-width: 450px)').matches,
      ])
      assert.deepEqual(flags, [narrow, extraSmall])
    },
  )
}
await page.setViewportSize({ width: 1280, height: 800 })

await check('the splitter pill animates, except under reduced motion', async () => {
  assert.match(await style('[data-gallery=mosaic-pill]', 'transition-duration'), /0\.15s/)
  await page.emulateMedia({ reducedMotion: 'reduce' })
  assert.doesNotMatch(await style('[data-gallery=mosaic-pill]', 'transition-duration'), /0\.15s/)
  await page.emulateMedia({ reducedMotion: null })
})

await check('transcript: white speaker labels only in the dark theme; words muted until spoken', async () => {
  const label = '[data-gallery=transcript] .transcript-header span.text-surface-white'
  const word = (text) => page.locator('[data-gallery=transcript] span', { hasText: text }).first()
  const colour = (locator) => locator.evaluate((element) => getComputedStyle(element).color)
  assert.equal(await style(label, 'color'), await colourOf('var(--color-foreground)'))
  assert.equal(await colour(word('chemical')), await colourOf('var(--color-muted-foreground)'))
  assert.equal(await colour(word('Photosynthesis')), await colourOf('var(--color-foreground)'))
  assert.equal(await word('light').evaluate((element) => getComputedStyle(element).borderRadius), '6px')
  await page.evaluate(() => document.documentElement.classList.add('dark'))
  assert.equal(await style(label, 'color'), await colourOf('var(--color-surface-white)'))
  assert.equal(await style('[data-gallery=transcript] .transcript-timestamp', 'cursor'), 'default')
  await page.evaluate(() => document.documentElement.classList.remove('dark'))
})

await check('the error boundary shows its recovery screen', async () => {
  const alert = page.getByRole('alert').filter({ hasText: 'Something went wrong' })
  assert.equal(await alert.count(), 1)
  assert.equal(await alert.getByRole('button', { name: 'Go to dashboard' }).count(), 1)
})

await check('dialog close controls read the translated "Close"', async () => {
  await open('?scene=dialog-parts')
  const dialog = page.getByRole('dialog', { name: "What's New" })
  assert.equal(await dialog.getByRole('button', { name: 'Close' }).count(), 2)
  assert.equal(await style('[data-slot=dialog-title]', 'font-size'), '24px')
  assert.match(await style('[data-slot=dialog-title]', 'font-family'), /PP Woodland/)
  await dialog.getByRole('button', { name: 'Close' }).first().click()
  await page.waitForSelector('[data-slot=dialog-content]', { state: 'detached' })
})

await check('no uncaught page errors', async () => {
  assert.deepEqual(pageErrors, [])
})

await close()
await server.close()
await rm(galleryDir, { recursive: true, force: true })
finish()
