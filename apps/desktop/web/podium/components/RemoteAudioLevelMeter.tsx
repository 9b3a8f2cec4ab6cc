import { useEffect, useState } from 'react'
import { AudioVisualiser } from '../../recording'
import type { RemoteTrack } from '../mediaRoom/mediaRoom'

export interface RemoteAudioLevelMeterProps {
  audioTrack: RemoteTrack | null
  muted?: boolean
}

/**
 * The level of the podium's microphone. It only listens: the sound itself is played by the
 * preview's audio element, so the analyser is connected to nothing else.
 */
export function RemoteAudioLevelMeter({ audioTrack, muted = false }: RemoteAudioLevelMeterProps) {
  const [analyser, setAnalyser] = useState<AnalyserNode | null>(null)
  const mediaStreamTrack = audioTrack?.mediaStreamTrack ?? null

  useEffect(() => {
    if (!mediaStreamTrack) return
    const context = new AudioContext()
    const source = context.createMediaStreamSource(new MediaStream([mediaStreamTrack]))
    const node = context.createAnalyser()
    node.fftSize = 256
    node.smoothingTimeConstant = 0.8
    source.connect(node)
    if (context.state === 'suspended') void context.resume().catch(() => {})
    setAnalyser(node)
    return () => {
      setAnalyser(null)
      try {
        source.disconnect()
      } catch {
        // Already gone with its context.
      }
      void context.close().catch(() => {})
    }
  }, [mediaStreamTrack])

  return (
    <div className="h-12 w-full">
      <AudioVisualiser analyserNode={mediaStreamTrack ? analyser : null} muted={muted} />
    </div>
  )
}
