// Writes perlin-noise.png: 256 × 256 opaque grey gradient noise that tiles in both
// directions (the lattice wraps), spread to about 49..200 around 128. Deterministic, so the
// committed image is what this script makes: node assistant/orb/generatePerlinNoise.mjs
import { writeFileSync } from 'node:fs'
import { deflateSync } from 'node:zlib'

const size = 256
const octaves = [
  { cells: 4, weight: 1 },
  { cells: 8, weight: 0.5 },
  { cells: 16, weight: 0.25 },
]

let state = 0x2545f491
function random() {
  state = (state + 0x9e3779b9) >>> 0
  let z = state
  z = Math.imul(z ^ (z >>> 16), 0x21f0aaad) >>> 0
  z = Math.imul(z ^ (z >>> 15), 0x735a2d97) >>> 0
  return ((z ^ (z >>> 15)) >>> 0) / 2 ** 32
}

function gradients(cells) {
  return Array.from({ length: cells * cells }, () => {
    const angle = random() * Math.PI * 2
    return [Math.cos(angle), Math.sin(angle)]
  })
}

const fade = (t) => t * t * t * (t * (t * 6 - 15) + 10)

function perlin(grid, cells, x, y) {
  const x0 = Math.floor(x)
  const y0 = Math.floor(y)
  const corner = (cx, cy) => {
    const [gx, gy] = grid[(((cy % cells) + cells) % cells) * cells + (((cx % cells) + cells) % cells)]
    return gx * (x - cx) + gy * (y - cy)
  }
  const u = fade(x - x0)
  const v = fade(y - y0)
  const top = corner(x0, y0) + u * (corner(x0 + 1, y0) - corner(x0, y0))
  const bottom = corner(x0, y0 + 1) + u * (corner(x0 + 1, y0 + 1) - corner(x0, y0 + 1))
  return top + v * (bottom - top)
}

const grids = octaves.map(({ cells }) => gradients(cells))
const values = new Float64Array(size * size)
for (let py = 0; py < size; py += 1) {
  for (let px = 0; px < size; px += 1) {
    let sum = 0
    octaves.forEach(({ cells, weight }, index) => {
      sum += weight * perlin(grids[index], cells, (px / size) * cells, (py / size) * cells)
    })
    values[py * size + px] = sum
  }
}
let low = Infinity
let high = -Infinity
let mean = 0
for (const value of values) {
  low = Math.min(low, value)
  high = Math.max(high, value)
  mean += value / values.length
}
// The mean lands on 128 and the wider side of it reaches the end of 49..200.
const scale = Math.min((200 - 128) / (high - mean), (128 - 49) / (mean - low))

const rows = Buffer.alloc(size * (1 + size * 3))
for (let py = 0; py < size; py += 1) {
  rows[py * (1 + size * 3)] = 0
  for (let px = 0; px < size; px += 1) {
    const grey = Math.round(Math.max(0, Math.min(255, 128 + (values[py * size + px] - mean) * scale)))
    const at = py * (1 + size * 3) + 1 + px * 3
    rows[at] = grey
    rows[at + 1] = grey
    rows[at + 2] = grey
  }
}

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n
  for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1
  return c >>> 0
})
function crc32(bytes) {
  let c = 0xffffffff
  for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8)
  return (c ^ 0xffffffff) >>> 0
}
function chunk(type, data) {
  const length = Buffer.alloc(4)
  length.writeUInt32BE(data.length)
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data])
  const crc = Buffer.alloc(4)
  crc.writeUInt32BE(crc32(body))
  return Buffer.concat([length, body, crc])
}
const header = Buffer.alloc(13)
header.writeUInt32BE(size, 0)
header.writeUInt32BE(size, 4)
header[8] = 8 // bit depth
header[9] = 2 // truecolour, no alpha: opaque
const png = Buffer.concat([
  Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
  chunk('IHDR', header),
  chunk('IDAT', deflateSync(rows, { level: 9 })),
  chunk('IEND', Buffer.alloc(0)),
])
writeFileSync(new URL('./perlin-noise.png', import.meta.url), png)
