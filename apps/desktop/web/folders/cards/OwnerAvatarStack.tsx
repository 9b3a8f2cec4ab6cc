import { useTranslation } from 'react-i18next'
import { Tooltip, TooltipContent, TooltipProvider, TooltipTrigger, cn, getInitials } from '../../ui'

const shownAvatars = 5
const avatarClass =
  'inline-flex h-7 w-7 items-center justify-center rounded-full text-xs font-semibold ring-2 ring-card cursor-default'

function Avatar({
  label,
  tooltip,
  text,
  muted,
  overlaps,
}: {
  label: string
  tooltip: string
  text: string
  muted: boolean
  overlaps: boolean
}) {
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <button
          type="button"
          aria-label={label}
          className={cn(
            avatarClass,
            muted ? 'bg-muted text-muted-foreground' : 'bg-primary text-primary-foreground',
            overlaps && '-ml-2',
          )}
        >
          {text}
        </button>
      </TooltipTrigger>
      <TooltipContent>{tooltip}</TooltipContent>
    </Tooltip>
  )
}

/** The people who own a shared folder: five avatars, then one for the rest. */
export function OwnerAvatarStack({ names }: { names: string[] }) {
  const { t } = useTranslation()
  if (names.length === 0) return null
  const rest = names.slice(shownAvatars)
  return (
    <TooltipProvider delayDuration={200}>
      <span role="group" aria-label={names.join(', ')} className="inline-flex items-center">
        {names.slice(0, shownAvatars).map((name, index) => (
          <Avatar
            key={`${index}-${name}`}
            label={name}
            tooltip={name}
            text={getInitials(name)}
            muted={false}
            overlaps={index > 0}
          />
        ))}
        {rest.length > 0 && <Avatar label={rest.join(', ')} tooltip={t('folder.moreOwners')} text="+" muted overlaps />}
      </span>
    </TooltipProvider>
  )
}
