import { useEffect, useRef } from 'react'
import { useTranslation } from 'react-i18next'
import { drawBars, drawBaseline, nextLevelFactor, readVisualiserColour } from './visualiserDrawing'

export interface AudioVisualiserProps {
  analyserNode: AnalyserNode | null
  /** "r, g, b"; the theme's colour when absent. */
  colour?: string
  muted?: boolean
}

/** The live level of an analyser as mirrored bars; it never creates, connects or closes audio nodes. */
export function AudioVisualiser({ analyserNode, colour, muted = false }: AudioVisualiserProps) {
  const { t } = useTranslation()
  const canvasRef = useRef<HTMLCanvasElement>(null)
  const themeColourRef = useRef<string | null>(null)
  const factorRef = useRef<number | null>(null)
  factorRef.current ??= muted ? 0 : 1

  // The theme colour follows the root's class (light or dark) for as long as this is mounted.
  useEffect(() => {
    const root = document.documentElement
    themeColourRef.current = readVisualiserColour(root)
    const observer = new MutationObserver(() => (themeColourRef.current = readVisualiserColour(root)))
    observer.observe(root, { attributes: true, attributeFilter: ['class'] })
    return () => observer.disconnect()
  }, [])

  useEffect(() => {
    const canvas = canvasRef.current
    const context = canvas?.getContext('2d')
    if (!canvas || !context) return
    const target = muted ? 0 : 1
    const frequencies = analyserNode ? new Uint8Array(analyserNode.frequencyBinCount) : null
    let frame = 0

    const draw = () => {
      const ratio = window.devicePixelRatio || 1
      const width = canvas.clientWidth
      const height = canvas.clientHeight
      canvas.width = Math.round(width * ratio)
      canvas.height = Math.round(height * ratio)
      context.setTransform(ratio, 0, 0, ratio, 0, 0)
      context.clearRect(0, 0, width, height)
      const rgb = colour ?? themeColourRef.current ?? readVisualiserColour()
      const factor = nextLevelFactor(factorRef.current ?? target, target)
      factorRef.current = factor
      if (!analyserNode || !frequencies || factor < 0.01) {
        drawBaseline(context, rgb, width, height)
        // The loop stops here unless a fade is still under way.
        if (analyserNode && factor !== target) frame = requestAnimationFrame(draw)
        return
      }
      analyserNode.getByteFrequencyData(frequencies)
      drawBars(context, frequencies, factor, rgb, width, height)
      frame = requestAnimationFrame(draw)
    }
    frame = requestAnimationFrame(draw)
    return () => cancelAnimationFrame(frame)
  }, [analyserNode, colour, muted])

  return <canvas ref={canvasRef} role="img" aria-label={t('recording.visualiser')} className="block h-full w-full" />
}
