import type { ReactNode } from 'react'
import { AudioVisualiser } from '../visualiser/AudioVisualiser'

export interface LevelMeterBlockProps {
  icon: ReactNode
  label: string
  analyserNode: AnalyserNode | null
  /** "r, g, b" of the bars. */
  colour: string
}

/** One source's meter in the screen recording view: its name above its level, a third of the column wide. */
export function LevelMeterBlock({ icon, label, analyserNode, colour }: LevelMeterBlockProps) {
  return (
    <div className="flex w-full flex-col items-center gap-1 text-sm">
      <span className="flex items-center gap-1">
        {icon}
        {label}
      </span>
      <div className="h-[clamp(30px,5vh,50px)] w-1/3">
        <AudioVisualiser analyserNode={analyserNode} colour={colour} />
      </div>
    </div>
  )
}
