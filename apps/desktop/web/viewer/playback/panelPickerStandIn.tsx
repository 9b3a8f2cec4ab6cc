import { cn, focusRingClass } from '../../ui'

export interface PanelOption {
  id: string
  label: string
}

/** STAND-IN for the panel picker of the session details: one toggle per panel. */
export function PanelPickerStandIn({ panels, activeIds, onToggle }: { panels: readonly PanelOption[]; activeIds: readonly string[]; onToggle: (id: string) => void }) {
  return (
    <ul className="flex flex-col gap-1" data-stand-in="panel-picker">
      {panels.map((panel) => (
        <li key={panel.id}>
          <button
            type="button"
            aria-pressed={activeIds.includes(panel.id)}
            onClick={() => onToggle(panel.id)}
            className={cn('w-full rounded px-2 py-1 text-left text-xs hover:bg-muted aria-pressed:font-semibold', focusRingClass)}
          >
            {panel.label}
          </button>
        </li>
      ))}
    </ul>
  )
}
