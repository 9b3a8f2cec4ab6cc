import { useState, type ReactNode } from 'react'
import { FolderPlusIcon, PlusIcon, SettingsIcon, Trash2Icon } from 'lucide-react'
import {
  AppLogo,
  AssistantIcon,
  BackButton,
  BusyButton,
  Button,
  Card,
  CardAction,
  CardContent,
  CardHeader,
  CardTitle,
  Checkbox,
  checkboxClass,
  ConfirmDialog,
  Dialog,
  DialogContent,
  DialogDescription,
  DialogFooter,
  DialogHeader,
  DialogTitle,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuLabel,
  DropdownMenuTrigger,
  ErrorBoundary,
  ExternalLink,
  focusRingClass,
  FormDialog,
  Input,
  Label,
  Popover,
  PopoverContent,
  PopoverTrigger,
  Select,
  SelectContent,
  SelectGroup,
  SelectItem,
  SelectTrigger,
  SelectValue,
  Switch,
  Table,
  TableBody,
  TableCell,
  TableHead,
  TableHeader,
  TableRow,
  Tooltip,
  TooltipContent,
  TooltipProvider,
  TooltipTrigger,
  themeColourVariables,
  type ButtonSize,
  type ButtonVariant,
} from '../../ui'

const variants: ButtonVariant[] = ['default', 'outline', 'secondary', 'ghost', 'destructive', 'link']
const sizes: ButtonSize[] = ['default', 'xs', 'sm', 'lg', 'icon', 'icon-xs', 'icon-sm', 'icon-lg']

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="flex flex-col gap-3">
      <h2 className="font-heading text-xl font-semibold">{title}</h2>
      <div className="flex flex-wrap items-start gap-3">{children}</div>
    </section>
  )
}

function Broken(): never {
  throw new Error('gallery: a panel that always fails')
}

function Buttons() {
  return (
    <Section title="Buttons">
      <div className="flex flex-col gap-2">
        {variants.map((variant) => (
          <div key={variant} className="flex flex-wrap items-center gap-2" data-gallery-row={variant}>
            {sizes.map((size) =>
              size.startsWith('icon') ? (
                <Button key={size} variant={variant} size={size} aria-label={`${variant} ${size}`}>
                  <SettingsIcon />
                </Button>
              ) : (
                <Button key={size} variant={variant} size={size} data-gallery={`button-${variant}-${size}`}>
                  <PlusIcon data-icon="inline-start" />
                  {variant} {size}
                </Button>
              ),
            )}
            <Button variant={variant} disabled>
              disabled
            </Button>
          </div>
        ))}
        <div className="flex flex-wrap items-center gap-2">
          <Button asChild variant="outline" data-gallery="button-as-child">
            <a href="#as-child">As a link</a>
          </Button>
          <Button data-gallery="button-native">Native</Button>
          <Button aria-invalid="true" variant="outline">
            Invalid
          </Button>
          <Button className="h-14 w-48" data-gallery="button-caller-classes">
            Caller classes
          </Button>
        </div>
      </div>
    </Section>
  )
}

function FormControls() {
  return (
    <Section title="Form controls">
      <div className="flex w-80 flex-col gap-3">
        <Label htmlFor="gallery-name">Name</Label>
        <Input id="gallery-name" placeholder="Type a name" />
        <Input aria-invalid="true" defaultValue="not an address" aria-label="Invalid" />
        <Input disabled placeholder="Disabled" aria-label="Disabled" />
        <Select>
          <SelectTrigger data-gallery="select-placeholder" aria-label="Country">
            <SelectValue placeholder="Country" />
          </SelectTrigger>
          <SelectContent>
            <SelectItem value="no">Norway</SelectItem>
            <SelectItem value="fr">France</SelectItem>
          </SelectContent>
        </Select>
        <Select defaultValue="fr">
          <SelectTrigger size="sm" data-gallery="select-sm" aria-label="Country, small">
            <SelectValue />
          </SelectTrigger>
          <SelectContent>
            <SelectItem value="no">Norway</SelectItem>
            <SelectItem value="fr">France</SelectItem>
          </SelectContent>
        </Select>
      </div>
      <div className="flex flex-col gap-3">
        <Label>
          <Checkbox aria-label="Remember" /> Remember me
        </Label>
        <Label>
          <Checkbox defaultChecked aria-label="Checked" /> Checked
        </Label>
        <Label>
          <Switch aria-label="Captions" /> Captions
        </Label>
        <Label>
          <Switch defaultChecked aria-label="Captions on" /> Captions on
        </Label>
        <Label>
          <input type="checkbox" className={checkboxClass} aria-label="Row" /> List check box
        </Label>
        <Label>
          <input type="checkbox" className={checkboxClass} defaultChecked aria-label="Row checked" /> Checked row
        </Label>
        <Label>
          <input
            type="checkbox"
            className={checkboxClass}
            aria-label="Row mixed"
            ref={(element) => {
              if (element) element.indeterminate = true
            }}
          />{' '}
          Some rows
        </Label>
        <input
          type="checkbox"
          className={`${checkboxClass} bg-primary`}
          aria-label="Custom rule wins"
          data-gallery="checkbox-utility"
        />
      </div>
    </Section>
  )
}

function CardsAndTable() {
  return (
    <Section title="Cards and tables">
      <Card className="w-80">
        <CardHeader className="border-b">
          <CardTitle>Biology 101</CardTitle>
          <CardAction>
            <Button size="sm" variant="ghost">
              Open
            </Button>
          </CardAction>
          <p className="text-sm text-muted-foreground">12 sessions</p>
        </CardHeader>
        <CardContent>Card content on the card colour.</CardContent>
      </Card>
      <div className="w-[28rem]">
        <Table>
          <TableHeader>
            <TableRow>
              <TableHead>Title</TableHead>
              <TableHead>Date</TableHead>
            </TableRow>
          </TableHeader>
          <TableBody>
            <TableRow>
              <TableCell>Lecture 1</TableCell>
              <TableCell>05/03/2025</TableCell>
            </TableRow>
            <TableRow data-state="selected" data-gallery="row-selected">
              <TableCell>Lecture 2 (selected)</TableCell>
              <TableCell>06/03/2025</TableCell>
            </TableRow>
          </TableBody>
        </Table>
      </div>
    </Section>
  )
}

function Navigation() {
  const [pending, setPending] = useState<string | null>('notes-pdf')
  return (
    <Section title="Links, graphics and busy buttons">
      <BackButton label="Back" onClick={() => {}} className="" />
      <ExternalLink href="https://example.org/terms" className="text-link underline">
        Terms of Use
      </ExternalLink>
      <AppLogo className="h-12 w-auto text-primary" />
      <AssistantIcon className="size-6 text-primary" />
      <div className="flex flex-col gap-1">
        <BusyButton
          label="Notes as PDF"
          busyLabel="Exporting…"
          busy={pending === 'notes-pdf'}
          disabled={pending !== null}
          onClick={() => setPending(null)}
          className="px-2 py-1 rounded-md"
        />
        <BusyButton
          label="Notes as DOCX"
          busyLabel="Exporting…"
          busy={false}
          disabled={pending !== null}
          className="px-2 py-1 rounded-md"
        />
      </div>
      <button type="button" className={`rounded-md border px-3 py-1 ${focusRingClass}`}>
        Focus ring
      </button>
    </Section>
  )
}

function TranscriptAndNotes() {
  return (
    <Section title="Transcript and notes">
      <div className="transcript-tiptap w-[28rem] rounded-xl border bg-card p-4" data-gallery="transcript">
        <div className="transcript-block">
          <p className="transcript-header" data-spoken="">
            <span className="text-surface-white">Speaker 1</span>
            <span className="transcript-timestamp">0:05</span>
          </p>
          <p>
            <span data-spoken="">Photosynthesis </span>
            <span data-spoken="">turns </span>
            <span data-active-word="">light </span>
            <span>into </span>
            <span>chemical </span>
            <span>energy.</span>
          </p>
        </div>
        <div className="transcript-block">
          <p className="transcript-header">
            <span style={{ color: 'var(--color-speaker-5)' }}>Speaker 2</span>
            <span className="transcript-timestamp">0:12</span>
          </p>
          <p>
            <span>Where </span>
            <span>does </span>
            <span>it </span>
            <span>happen?</span>
          </p>
        </div>
      </div>
      <div
        className="tiptap w-[28rem] rounded-xl border bg-card p-4"
        contentEditable
        suppressContentEditableWarning
        data-gallery="note"
      >
        <h2>Lecture notes</h2>
        <p>
          Chloroplasts hold <mark>chlorophyll</mark>; see <a href="#notes">the reading</a> and <code>ATP</code>.
        </p>
        <ul>
          <li>Light reactions</li>
          <li>Calvin cycle</li>
        </ul>
        <blockquote>Energy is neither created nor destroyed.</blockquote>
        <hr />
        <p>
          Formula: <span className="tiptap-mathematics-render">E = mc²</span>{' '}
          <span className="inline-math-error">\frac{'{'}</span>
        </p>
      </div>
    </Section>
  )
}

function Boundaries() {
  return (
    <Section title="Error boundary">
      <div className="h-80 w-[32rem] rounded-xl border bg-card">
        <ErrorBoundary onNavigateHome={() => {}}>
          <Broken />
        </ErrorBoundary>
      </div>
    </Section>
  )
}

function MosaicSample() {
  return (
    <Section title="Panel mosaic">
      <div className="relative h-48 w-[32rem]">
        <div className="mosaic mosaic-theme">
          <div className="mosaic-root" style={{ position: 'absolute', inset: 0 }}>
            <div className="mosaic-tile" style={{ position: 'absolute', inset: 0, right: '50%' }}>
              <div
                className="mosaic-window bg-primary"
                data-gallery="mosaic-window"
                style={{ display: 'flex', flexDirection: 'column', height: '100%' }}
              >
                <div className="mosaic-window-toolbar" data-gallery="mosaic-toolbar">
                  Transcript
                </div>
                <div className="mosaic-window-body">Body</div>
              </div>
            </div>
            <div
              className="mosaic-split -row"
              style={{ position: 'absolute', top: 0, bottom: 0, left: '50%' }}
              data-gallery="mosaic-split"
            >
              <div className="mosaic-split-line" data-gallery="mosaic-pill" />
            </div>
            <div className="mosaic-tile" style={{ position: 'absolute', inset: 0, left: '50%' }}>
              <div className="mosaic-window" style={{ display: 'flex', flexDirection: 'column', height: '100%' }}>
                <div className="mosaic-window-toolbar">Notes</div>
                <div className="mosaic-window-body">Body</div>
              </div>
            </div>
          </div>
        </div>
      </div>
    </Section>
  )
}

function Swatches() {
  return (
    <Section title="Colour tokens">
      <div className="grid w-full grid-cols-4 gap-1 sm:grid-cols-8 lg:grid-cols-12">
        {themeColourVariables.map((name) => (
          <div key={name} className="flex flex-col items-center gap-0.5" title={name}>
            <div className="h-8 w-full rounded-md border" data-token={name} style={{ background: `var(${name})` }} />
            <span className="w-full truncate text-micro text-muted-foreground">{name.slice('--color-'.length)}</span>
          </div>
        ))}
      </div>
    </Section>
  )
}

function KitScene() {
  return (
    <main className="flex flex-col gap-8 p-6">
      <header className="flex items-center gap-3">
        <AppLogo className="h-10 w-10" />
        <h1 className="font-heading text-3xl">Kit gallery</h1>
        <span className="text-mini text-muted-foreground">text-mini</span>
      </header>
      <Buttons />
      <FormControls />
      <CardsAndTable />
      <Navigation />
      <MosaicSample />
      <TranscriptAndNotes />
      <Boundaries />
      <Swatches />
    </main>
  )
}

// Open layers each get their own scene: a modal layer would make the rest of the page inert.
function OverlaysScene() {
  return (
    <main className="grid min-h-[24rem] grid-cols-[8rem_20rem_16rem_16rem] items-start justify-items-start gap-8 p-6">
      <Tooltip open>
        <TooltipTrigger asChild>
          <Button variant="outline" aria-label="Settings" size="icon">
            <SettingsIcon />
          </Button>
        </TooltipTrigger>
        <TooltipContent side="bottom" sideOffset={8}>
          Settings
        </TooltipContent>
      </Tooltip>
      <Popover open modal={false}>
        <PopoverTrigger asChild>
          <Button variant="outline">Popover</Button>
        </PopoverTrigger>
        <PopoverContent align="start">
          <p className="font-semibold">Share folder</p>
          <p>People you invite can see every session in it.</p>
        </PopoverContent>
      </Popover>
      <DropdownMenu open modal={false}>
        <DropdownMenuTrigger asChild>
          <Button>Create new</Button>
        </DropdownMenuTrigger>
        <DropdownMenuContent className="w-56">
          <DropdownMenuLabel>Create</DropdownMenuLabel>
          <DropdownMenuItem>Audio recording</DropdownMenuItem>
          <DropdownMenuItem>Upload files</DropdownMenuItem>
        </DropdownMenuContent>
      </DropdownMenu>
      <div className="w-64">
        <Select open defaultValue="fr">
          <SelectTrigger aria-label="Country">
            <SelectValue />
          </SelectTrigger>
          <SelectContent position="popper">
            <SelectGroup>
              <SelectItem value="no">Norway</SelectItem>
              <SelectItem value="fr">France</SelectItem>
              <SelectItem value="es" disabled>
                Spain
              </SelectItem>
            </SelectGroup>
          </SelectContent>
        </Select>
      </div>
    </main>
  )
}

function FormDialogScene() {
  return (
    <main className="p-6">
      <p>Page behind the dialog</p>
      <FormDialog
        open
        onOpenChange={() => {}}
        icon={FolderPlusIcon}
        title="Create folder"
        description="Folders keep related sessions together."
        onSubmit={(event) => event.preventDefault()}
        submitLabel="Create"
      >
        <Label htmlFor="folder-name">Folder name</Label>
        <Input id="folder-name" placeholder="Biology 101" />
      </FormDialog>
    </main>
  )
}

function ConfirmDialogScene() {
  return (
    <main className="p-6">
      <p>Page behind the dialog</p>
      <ConfirmDialog
        open
        onOpenChange={() => {}}
        icon={Trash2Icon}
        title="Discard recording?"
        description="This recording will be lost."
        onConfirm={() => {}}
        confirmLabel="Discard"
        confirmVariant="destructive"
        loading
        loadingLabel="Discarding…"
      />
    </main>
  )
}

function DialogPartsScene() {
  return (
    <main className="p-6">
      <p>Page behind the dialog</p>
      <Dialog defaultOpen>
        <DialogContent showCloseButton>
          <DialogHeader>
            <DialogTitle>What's New</DialogTitle>
            <DialogDescription>
              Release notes, with <a href="#notes">a link</a> in the description.
            </DialogDescription>
          </DialogHeader>
          <p>Dialog parts: header, footer and both close controls.</p>
          <DialogFooter showCloseButton>
            <Button variant="secondary">Later</Button>
          </DialogFooter>
        </DialogContent>
      </Dialog>
    </main>
  )
}

function SidePanelScene() {
  return (
    <main className="p-6">
      <p>Page behind the dialog</p>
      <FormDialog
        open
        onOpenChange={() => {}}
        icon={FolderPlusIcon}
        title="Share folder"
        onSubmit={(event) => event.preventDefault()}
        submitLabel="Share"
        sidePanelLayout
        sidePanel={
          <aside className="flex min-w-0 flex-1 flex-col gap-2 rounded-xl bg-surface-sunken p-5 ring-1 ring-foreground/10 sm:ml-4 sm:p-8">
            <h3 className="font-semibold">Bulk invitations</h3>
            <p className="text-muted-foreground">Upload a spreadsheet of students.</p>
          </aside>
        }
      >
        <Label htmlFor="share-email">E-mail</Label>
        <Input id="share-email" placeholder="student@example.org" />
      </FormDialog>
    </main>
  )
}

const scenes: Record<string, () => ReactNode> = {
  'dialog-parts': DialogPartsScene,
  'side-panel': SidePanelScene,
  kit: KitScene,
  overlays: OverlaysScene,
  'form-dialog': FormDialogScene,
  'confirm-dialog': ConfirmDialogScene,
}

export function Gallery({ scene }: { scene: string }) {
  const Scene = scenes[scene] ?? KitScene
  return (
    <TooltipProvider>
      <Scene />
    </TooltipProvider>
  )
}
